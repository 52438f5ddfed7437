-- Functions shared by every scene script.
function Ready(id) end
