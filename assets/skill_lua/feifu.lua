-- Thrown axe (attack type 6): a skill press while it flies calls it back.
recalls = 0

function diuchuqu()
    recalls = recalls + 1
    return 1
end
