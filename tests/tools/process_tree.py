"""A process and everything it started, found by parent id in /proc. Not by session or process
group: WebKit's sandbox (bubblewrap) may start the web process in a session of its own, and a
process may leave its parent's group, but the parent ids still lead back to the program."""
import os


def _parents():
    parents = {}
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open(f"/proc/{name}/stat") as stat:
                # The command name may hold spaces and parentheses: the fields follow the last ")".
                parents[int(name)] = int(stat.read().rsplit(")", 1)[1].split()[1])
        except (OSError, IndexError, ValueError):
            continue  # gone meanwhile
    return parents


def tree(root):
    """Pids of `root` and all its descendants that are alive now."""
    children = {}
    for pid, parent in _parents().items():
        children.setdefault(parent, []).append(pid)
    found, todo = [], [root]
    while todo:
        pid = todo.pop()
        found.append(pid)
        todo.extend(children.get(pid, []))
    return found


def command_name(pid):
    """The kernel's name of the process (at most 15 characters), or None once it is gone."""
    try:
        with open(f"/proc/{pid}/comm") as comm:
            return comm.read().strip()
    except OSError:
        return None


def web_processes(root):
    """Pids of WebKit's web processes under `root` (their name cut to 15 characters)."""
    return [pid for pid in tree(root) if command_name(pid) == "WebKitWebProces"]


def status_fields(pid):
    """/proc/<pid>/status as {field: value}."""
    with open(f"/proc/{pid}/status") as status:
        return dict(line.rstrip("\n").split(":\t", 1) for line in status if ":\t" in line)


def pss_kib(pids):
    """The summed PSS of the processes (those gone meanwhile count nothing)."""
    total = 0
    for pid in pids:
        try:
            with open(f"/proc/{pid}/smaps_rollup") as rollup:
                for line in rollup:
                    if line.startswith("Pss:"):
                        total += int(line.split()[1])
                        break
        except OSError:
            pass
    return total
