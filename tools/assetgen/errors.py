"""The one error the generator raises: a bad source or a failed tool, with a message for the build log."""


class PackError(Exception):
    pass
