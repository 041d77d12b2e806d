"""A client of the data centre's local JSON service, written with the standard library only.

    json_client.py PORT session          one client walks through requests and answers
    json_client.py PORT many N UPDATES   N clients subscribe and each waits for UPDATES quotes

Prints "ready" once its work is done, then waits for the service's farewell on every link and
prints one JSON summary line.
"""
import json
import select
import socket
import sys
import time

DECODER = json.JSONDecoder()
SYMBOL = "1-65535-2330"


class Link:
    def __init__(self, port):
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=20)
        self.buf = ""
        self.messages = []
        self.closed = False

    def send(self, text):
        self.sock.sendall(text.encode())

    def pump(self, timeout=0.2):
        ready, _, _ = select.select([self.sock], [], [], timeout)
        if not ready:
            return
        data = self.sock.recv(65536)
        if not data:
            self.closed = True
            return
        self.buf += data.decode()
        while True:
            self.buf = self.buf.lstrip()
            if not self.buf:
                break
            try:
                obj, end = DECODER.raw_decode(self.buf)
            except ValueError:
                break
            self.messages.append(obj)
            self.buf = self.buf[end:]

    def wait(self, cond, seconds=20):
        deadline = time.time() + seconds
        while not cond() and not self.closed and time.time() < deadline:
            self.pump()
        if not cond():
            raise SystemExit("timed out; got %r" % self.messages[-5:])

    def quotes(self):
        return [m[SYMBOL] for m in self.messages if SYMBOL in m and isinstance(m[SYMBOL], list)]

    def has(self, obj):
        return obj in self.messages


def cmd(exc, sexc, typ, sym, n=1):
    return '"Cmd[%d]":{"Exc":%d,"sExc":%d,"Type":%d,"Symbol":"%s"}' % (n, exc, sexc, typ, sym)


def wait_farewell(links, summary):
    print("ready", flush=True)
    for link in links:
        link.wait(lambda: link.has({"Login": "Off"}) or link.closed, 30)
    summary["farewell"] = all(link.has({"Login": "Off"}) for link in links)
    print(json.dumps(summary), flush=True)


def session(port):
    s = {}
    link = Link(port)
    link.wait(lambda: len(link.messages) >= 1)
    s["greeting"] = link.messages[0]

    # One request over three sends.
    req = "{" + cmd(1, 65535, 1, "2330") + "}"
    for part in (req[:10], req[10:30], req[30:]):
        link.send(part)
        time.sleep(0.05)
    link.wait(lambda: len(link.quotes()) >= 2)
    s["first_lengths"] = sorted({len(q) for q in link.quotes()})

    # Two requests in one send: an unknown symbol, then a new field list; the same symbol again
    # is neither answered nor registered twice.
    mark = len(link.messages)
    link.send("{" + cmd(1, 65535, 1, "NOPE") + "," + cmd(1, 65535, 1, "2330", 2) + '}\n{"FID":[4,1]}')
    link.wait(lambda: link.has({"1-65535-NOPE": "Reg Failed"}))
    link.wait(lambda: any(len(q) == 2 for q in link.quotes()))

    # A request that does not parse changes nothing: the symbol keeps streaming.
    link.send("{" + cmd(1, 65535, 0, "2330") + ",}")
    link.send('{"FID":[4]}')
    link.wait(lambda: len([q for q in link.quotes() if len(q) == 1]) >= 2)
    s["unreg_after_bad"] = link.has({SYMBOL: "Stop it"})

    link.send("{" + cmd(1, 65535, 0, "2330") + "}")
    link.wait(lambda: link.has({SYMBOL: "Stop it"}))
    link.send("{" + cmd(1, 65535, 0, "2330") + "}")
    link.wait(lambda: link.has({SYMBOL: "UnReg Failed"}))
    s["last_length"] = len(link.quotes()[-1])
    s["answers"] = [m for m in link.messages[mark:] if not any(isinstance(v, list) for v in m.values())]
    wait_farewell([link], s)


def many(port, count, updates):
    links = [Link(port) for _ in range(count)]
    for i, link in enumerate(links):
        link.wait(lambda: link.has({"Login": "Ok"}))
        fid = ',"FID":[4]' if i == 0 else ""
        link.send("{" + cmd(1, 65535, 1, "2330") + fid + "}")
    deadline = time.time() + 60
    while time.time() < deadline and not all(len(l.quotes()) >= updates for l in links):
        ready, _, _ = select.select([l.sock for l in links], [], [], 0.2)
        for link in links:
            if link.sock in ready:
                link.pump(0)
    s = {"counts": [len(l.quotes()) for l in links], "last_lengths": [len(l.quotes()[-1]) if l.quotes() else 0 for l in links]}
    wait_farewell(links, s)


if __name__ == "__main__":
    port = int(sys.argv[1])
    if sys.argv[2] == "session":
        session(port)
    else:
        many(port, int(sys.argv[3]), int(sys.argv[4]))
