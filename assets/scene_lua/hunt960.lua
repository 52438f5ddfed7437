-- The hunt field's scene script: the field's beasts come as the scene loads.

function Start()
    return 1
end

function OnLoadFinish()
    this:CreateMonsterByStage()
    return 1
end
