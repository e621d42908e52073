#!/usr/bin/env python3
"""Two Syncthing instances on this machine sharing one folder, for tests.

    sync-pair.py start DIR     homes, folders and instances under DIR
    sync-pair.py pause DIR SIDE / resume DIR SIDE   (SIDE: a or b)
    sync-pair.py wait DIR SIDE NAME [SECONDS]       until NAME is in SIDE's folder
    sync-pair.py scan DIR SIDE
    sync-pair.py stop DIR      stops both by their process ids

Nothing may leave 127.0.0.1: before an instance first starts, its
configuration has discovery, relays, NAT traversal, STUN, usage and crash
reports and upgrades off, every address explicit on 127.0.0.1, and the run
refuses to start one whose configuration says otherwise. Each side's folder
is DIR/<side>/folder; the two are shared through their REST interfaces.
"""
import json
import os
import pathlib
import signal
import socket
import subprocess
import sys
import time
import urllib.request
import xml.etree.ElementTree as ET

FOLDER_ID = "cofferly-test"
SIDES = ("a", "b")
OFF = {
    "globalAnnounceEnabled": "false",
    "localAnnounceEnabled": "false",
    "relaysEnabled": "false",
    "natEnabled": "false",
    "crashReportingEnabled": "false",
    "startBrowser": "false",
    "urAccepted": "-1",
    "autoUpgradeIntervalH": "0",
    "stunKeepaliveStartS": "0",
}
LOCAL = "127.0.0.1"


def environment(home):
    env = dict(os.environ, STNOUPGRADE="1", STNODEFAULTFOLDER="1", HOME=str(home))
    env.pop("http_proxy", None)
    env.pop("https_proxy", None)
    return env


def free_port():
    with socket.socket() as s:
        s.bind((LOCAL, 0))
        return s.getsockname()[1]


def side_dir(root, side):
    return pathlib.Path(root) / side


def read_state(root):
    return json.loads((pathlib.Path(root) / "pair.json").read_text())


def configure(config_path, listen_port, gui_port):
    tree = ET.parse(config_path)
    options = tree.getroot().find("options")
    for name, value in OFF.items():
        element = options.find(name)
        if element is None:
            element = ET.SubElement(options, name)
        element.text = value
    for element in options.findall("listenAddress"):
        options.remove(element)
    ET.SubElement(options, "listenAddress").text = f"tcp://{LOCAL}:{listen_port}"
    tree.getroot().find("gui").find("address").text = f"{LOCAL}:{gui_port}"
    # Every device, the template of new ones included, has an explicit address.
    for address in tree.getroot().iter("address"):
        if address.text == "dynamic":
            address.text = f"tcp://{LOCAL}:{listen_port}"
    tree.write(config_path)


def check_configuration(config_path):
    """The settings that keep an instance on this machine, or a fault."""
    root = ET.parse(config_path).getroot()
    options = root.find("options")
    faults = []
    for name, value in OFF.items():
        element = options.find(name)
        if element is None or element.text != value:
            faults.append(f"{name} is not {value}")
    for element in options.findall("listenAddress"):
        if not (element.text or "").startswith(f"tcp://{LOCAL}:"):
            faults.append(f"listenAddress {element.text}")
    if not root.find("gui").find("address").text.startswith(f"{LOCAL}:"):
        faults.append("gui address")
    for address in root.iter("address"):
        if address.text == "dynamic" or not (
            address.text.startswith(f"tcp://{LOCAL}:") or address.text.startswith(f"{LOCAL}:")
        ):
            faults.append(f"address {address.text}")
    return faults


def rest(state, side, method, path, body=None):
    info = state[side]
    data = json.dumps(body).encode() if body is not None else None
    request = urllib.request.Request(
        f"http://{LOCAL}:{info['gui']}{path}",
        data=data,
        method=method,
        headers={"X-API-Key": info["apikey"], "Content-Type": "application/json"},
    )
    # No proxy: the address is this machine's.
    opener = urllib.request.build_opener(urllib.request.ProxyHandler({}))
    with opener.open(request, timeout=10) as answer:
        text = answer.read()
        return json.loads(text) if text else None


def wait_until(condition, seconds, what):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        try:
            if condition():
                return
        except OSError:
            pass
        time.sleep(0.2)
    raise SystemExit(f"sync-pair: timed out waiting for {what}")


def start(root):
    root = pathlib.Path(root)
    root.mkdir(parents=True, exist_ok=True)
    state = {}
    for side in SIDES:
        home = side_dir(root, side) / "home"
        folder = side_dir(root, side) / "folder"
        folder.mkdir(parents=True, exist_ok=True)
        out = subprocess.run(
            ["syncthing", "generate", "--home", str(home)],
            env=environment(side_dir(root, side)),
            capture_output=True,
            text=True,
            check=True,
        )
        device = next(
            line.split("Device ID:")[1].strip()
            for line in (out.stdout + out.stderr).splitlines()
            if "Device ID:" in line
        )
        listen, gui = free_port(), free_port()
        config = home / "config.xml"
        configure(config, listen, gui)
        apikey = ET.parse(config).getroot().find("gui").find("apikey").text
        state[side] = {
            "device": device,
            "listen": listen,
            "gui": gui,
            "apikey": apikey,
            "home": str(home),
            "folder": str(folder),
        }
    for side in SIDES:
        faults = check_configuration(pathlib.Path(state[side]["home"]) / "config.xml")
        if faults:
            raise SystemExit(f"sync-pair: side {side} would leave this machine: {faults}")
    for side in SIDES:
        log = open(side_dir(root, side) / "syncthing.log", "w")
        process = subprocess.Popen(
            ["syncthing", "serve", "--no-browser", "--no-restart", "--home", state[side]["home"]],
            env=environment(side_dir(root, side)),
            stdout=log,
            stderr=subprocess.STDOUT,
            start_new_session=True,
        )
        state[side]["pid"] = process.pid
    (root / "pair.json").write_text(json.dumps(state))
    for side in SIDES:
        wait_until(lambda: rest(state, side, "GET", "/rest/system/ping"), 30, f"side {side}")
    for side, other in (("a", "b"), ("b", "a")):
        peer = state[other]
        rest(
            state,
            side,
            "PUT",
            f"/rest/config/devices/{peer['device']}",
            {
                "deviceID": peer["device"],
                "name": other,
                "addresses": [f"tcp://{LOCAL}:{peer['listen']}"],
                "autoAcceptFolders": False,
            },
        )
        rest(
            state,
            side,
            "PUT",
            f"/rest/config/folders/{FOLDER_ID}",
            {
                "id": FOLDER_ID,
                "label": FOLDER_ID,
                "path": state[side]["folder"],
                "type": "sendreceive",
                "rescanIntervalS": 1,
                "fsWatcherEnabled": True,
                "fsWatcherDelayS": 1,
                "devices": [{"deviceID": state[side]["device"]}, {"deviceID": peer["device"]}],
            },
        )
    for side in SIDES:
        wait_until(
            lambda: rest(state, side, "GET", "/rest/system/connections")["connections"]
            .get(state["b" if side == "a" else "a"]["device"], {})
            .get("connected"),
            60,
            f"side {side} to connect",
        )
    print(json.dumps({side: state[side]["folder"] for side in SIDES}))


def set_paused(root, side, paused):
    state = read_state(root)
    rest(state, side, "PATCH", f"/rest/config/folders/{FOLDER_ID}", {"paused": paused})


def scan(root, side):
    state = read_state(root)
    rest(state, side, "POST", f"/rest/db/scan?folder={FOLDER_ID}")


def wait_for(root, side, name, seconds):
    state = read_state(root)
    path = pathlib.Path(state[side]["folder"]) / name
    wait_until(path.exists, seconds, f"{name} on side {side}")


def stop(root):
    path = pathlib.Path(root) / "pair.json"
    if not path.exists():
        return
    state = json.loads(path.read_text())
    for side in SIDES:
        pid = state[side].get("pid")
        if not pid:
            continue
        try:
            os.killpg(pid, signal.SIGTERM)
        except ProcessLookupError:
            continue
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            try:
                os.kill(pid, 0)
            except ProcessLookupError:
                break
            time.sleep(0.1)
        else:
            os.killpg(pid, signal.SIGKILL)
    path.unlink()


def main(argv):
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    command, root = argv[1], argv[2]
    if command == "start":
        start(root)
    elif command in ("pause", "resume"):
        set_paused(root, argv[3], command == "pause")
    elif command == "scan":
        scan(root, argv[3])
    elif command == "wait":
        wait_for(root, argv[3], argv[4], float(argv[5]) if len(argv) > 5 else 60)
    elif command == "stop":
        stop(root)
    else:
        print(__doc__, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
