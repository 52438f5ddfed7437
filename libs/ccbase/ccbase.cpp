// The base engine layer.
