// The engine library vx.
