"""bench/RESULTS.md holds the latest table of each benchmark, written by the benchmark itself
between two markers of its own (--write-results); the rest of the file is written by hand,
and earlier figures are in its history in git."""

import datetime
import os

RESULTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "RESULTS.md")


def markdown(headers, rows):
    """A Markdown table; a `|` inside a cell is escaped."""
    cell = lambda text: str(text).replace("|", "\\|")  # noqa: E731
    lines = ["| " + " | ".join(cell(h) for h in headers) + " |", "|" + "---|" * len(headers)]
    lines += ["| " + " | ".join(cell(c) for c in row) + " |" for row in rows]
    return "\n".join(lines)


def run_line(what):
    """When and on what the figures were taken."""
    load = " / ".join(f"{x:.1f}" for x in os.getloadavg())
    return f"{what}: one run, {datetime.date.today().isoformat()}, load {load} after it, {os.cpu_count()} CPUs."


def write_section(name, text, path=RESULTS):
    """Puts `text` between the markers named `name`, in place of what was there; the markers
    and the text go at the end of the file the first time."""
    begin, end = f"<!-- {name}: written by the benchmark -->", f"<!-- {name}: end -->"
    try:
        with open(path) as f:
            content = f.read()
    except FileNotFoundError:
        content = ""
    section = f"{begin}\n{text.rstrip()}\n{end}"
    start, stop = content.find(begin), content.find(end)
    if start >= 0 and stop > start:
        content = content[:start] + section + content[stop + len(end):]
    else:
        content = content.rstrip() + ("\n\n" if content.strip() else "") + section + "\n"
    with open(path, "w") as f:
        f.write(content)
