// Audio library.
