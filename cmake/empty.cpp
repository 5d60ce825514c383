// Programs are libraries linked with the platform's main; the executable itself has no code of its own.
