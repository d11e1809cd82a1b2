// Placeholder for a library whose sources come with a later change.
