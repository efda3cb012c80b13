"""The two tables of tests/form/ that every front end's tests read, for the
page's tests: the form as it must show (expected_form.tsv) and what it must
do (behaviours.tsv). Each file's head says what its fields mean. The readers
are strict: a line they cannot take whole fails with the file and the line.
"""

import collections
import re

Control = collections.namedtuple("Control", "name kind parent left top width height align text")
Behaviour = collections.namedtuple("Behaviour", "id text")
Gap = collections.namedtuple("Gap", "where id why")

FRONT_ENDS = ("qt", "win32", "web")


class TableError(Exception):
    """A line of a table that does not say what its format says."""


def _lines(path):
    """(number, fields) of each line that is neither empty nor a comment."""
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f.read().split("\n"), 1):
            if line and not line.startswith("#"):
                yield number, line.split("\t")


def _where(path, number):
    return "%s:%d: " % (path, number)


def _pixels(field):
    if field == "-":
        return None
    if not re.fullmatch(r"[0-9]+", field):
        raise ValueError('"%s" is no number of pixels nor -' % field)
    return int(field)


def _filled(text, values):
    filled, at = "", 0
    while True:
        start = text.find("{", at)
        if start < 0:
            return filled + text[at:]
        end = text.find("}", start)
        if end < 0:
            raise ValueError('an unclosed { in "%s"' % text)
        key = text[start + 1:end]
        if key not in values:
            raise ValueError("no value for {%s}" % key)
        filled += text[at:start] + values[key]
        at = end + 1


def read_expected_form(path, values):
    """The controls of expected_form.tsv in its order, each {key} of a text
    made values[key]; a parent of "-" is None, and so is a rectangle field
    or an align of "-"."""
    controls, names = [], set()
    for number, f in _lines(path):
        try:
            if len(f) not in (8, 9):
                raise ValueError("%d fields, not 8 or 9" % len(f))
            name, kind, parent = f[0], f[1], None if f[2] == "-" else f[2]
            if not re.fullmatch(r"[A-Za-z][A-Za-z0-9]*", name) or name in names:
                raise ValueError('the name "%s" is no name or not the only one' % name)
            if parent is not None and parent not in names:
                raise ValueError('the parent "%s" is not listed before it' % parent)
            if f[7] not in ("left", "centre", "-"):
                raise ValueError('align "%s"' % f[7])
            controls.append(Control(name, kind, parent, *map(_pixels, f[3:7]),
                                    None if f[7] == "-" else f[7],
                                    _filled(f[8], values) if len(f) == 9 else ""))
            names.add(name)
        except ValueError as e:
            raise TableError(_where(path, number) + str(e)) from None
    if not controls:
        raise TableError(path + ": no control")
    return controls


class Behaviours:
    """behaviours.tsv: `behaviours` in the table's order, `gaps` the lines
    that name where a behaviour cannot be shown and why."""

    def __init__(self, path):
        self.behaviours, self.gaps = [], []
        gap_lines = []
        for number, f in _lines(path):
            try:
                if f[0] == "gap":
                    if len(f) != 4:
                        raise ValueError("a gap line of %d fields, not 4" % len(f))
                    _, where, behaviour, why = f
                    if not re.fullmatch(r"(%s)(\.[a-z0-9_]+)?" % "|".join(FRONT_ENDS), where):
                        raise ValueError('where "%s" is no front end (%s) nor FRONT_END.PLATFORM'
                                         % (where, ", ".join(FRONT_ENDS)))
                    if not why.strip():
                        raise ValueError("a gap without its reason")
                    gap_lines.append((number, Gap(where, behaviour, why)))
                else:
                    if len(f) != 2:
                        raise ValueError("a behaviour line of %d fields, not 2" % len(f))
                    behaviour, text = f
                    if not re.fullmatch(r"[a-z0-9_]+", behaviour):
                        raise ValueError('the id "%s" is not lower-case letters, digits and _' % behaviour)
                    if behaviour in [b.id for b in self.behaviours]:
                        raise ValueError('the id "%s" twice' % behaviour)
                    if not text.strip():
                        raise ValueError('"%s" says nothing' % behaviour)
                    self.behaviours.append(Behaviour(behaviour, text))
            except ValueError as e:
                raise TableError(_where(path, number) + str(e)) from None
        ids = [b.id for b in self.behaviours]
        for number, gap in gap_lines:
            if gap.id not in ids:
                raise TableError(_where(path, number) + 'a gap for "%s", which is no behaviour' % gap.id)
            if (gap.where, gap.id) in [(g.where, g.id) for g in self.gaps]:
                raise TableError(_where(path, number) + "the same gap twice")
            self.gaps.append(gap)
        if not self.behaviours:
            raise TableError(path + ": no behaviour")

    def gap(self, behaviour, front_end, platform):
        """The gap that names `behaviour` for the front end, or for it on `platform`; or None."""
        return next((g for g in self.gaps if g.id == behaviour and
                     g.where in (front_end, front_end + "." + platform)), None)


class ExpectedForm:
    """expected_form.tsv as the page's tests look it up: `window` the form,
    `frame` its tab control, `pages` its pages' (name, caption)."""

    def __init__(self, path, values):
        self.controls = read_expected_form(path, values)
        self.by_name = {c.name: c for c in self.controls}
        self.window = self.controls[0]
        if self.window.parent is not None:
            raise TableError(path + ": the first control is not the window")
        self.frame = next(c for c in self.controls if c.kind == "TPageControl")
        self.pages = [(c.name, c.text) for c in self.on(self.frame.name)]

    def on(self, parent):
        """The controls on `parent`, in tab order."""
        return [c for c in self.controls if c.parent == parent]

    def layout(self, page):
        """Each control's rectangle on `page`: left, top, width, height."""
        return {c.name: (c.left, c.top, c.width, c.height) for c in self.on(page)}

    def tab_order(self, page):
        """The controls on `page` that take the focus, in order."""
        return [c.name for c in self.on(page) if c.kind in ("TEdit", "TButton")]

    def label_of(self, name):
        """The label that names the control `name`: the one listed just before it."""
        siblings = self.on(self.by_name[name].parent)
        at = [c.name for c in siblings].index(name)
        return siblings[at - 1] if at and siblings[at - 1].kind == "TLabel" else None
