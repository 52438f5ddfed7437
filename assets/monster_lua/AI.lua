-- Monster behaviour shared by the monster scripts.

-- Whether a monster at (mx, my) sees a target at (tx, ty) within range.
function CanSee(mx, my, tx, ty, range)
    local dx, dy = tx - mx, ty - my
    if dx * dx + dy * dy <= range * range then
        return 1
    end
    return 0
end
