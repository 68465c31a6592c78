"""The ordinary user the integration tests run the client as. Root hides permission faults: it
reads and writes any folder, and bubblewrap needs no user namespace for it. So when the tests run
as root (as in CI), what a user would start (the client, its session bus) runs as `nobody`, which
every Debian system has, with a HOME and XDG folders given to it; otherwise as the user running
the tests. Test tools (X tools, fake services) may stay root."""
import os
import pwd


class OrdinaryUser:
    def __init__(self):
        self.switch = os.geteuid() == 0
        if self.switch:
            entry = pwd.getpwnam("nobody")
            self.uid, self.gid = entry.pw_uid, entry.pw_gid
        else:
            self.uid, self.gid = os.getuid(), os.getgid()

    def popen_options(self):
        """subprocess.Popen's options that start a process as this user."""
        return dict(user=self.uid, group=self.gid, extra_groups=[]) if self.switch else {}

    def give(self, path):
        """Makes `path` and everything under it the user's, as the user's own files would be."""
        if not self.switch:
            return
        os.chown(path, self.uid, self.gid, follow_symlinks=False)
        for folder, names, files in os.walk(path):
            for name in names + files:
                os.chown(os.path.join(folder, name), self.uid, self.gid, follow_symlinks=False)
