-- Sent by the development server's update folder: proves a downloaded script runs.
UpdateProbe = "updated"
