"""Reads the form description Unit3.ui (Qt Designer's format) for the
generators of the front ends that cannot load it themselves: the Win32
control table (win32/form_table.py) and the web page (web/make_page.py).

What they share lives here: the window's name, caption and client size; the
one tab control, its current page and its pages; the tab order; and each
control's rectangle, text, alignment and label ("buddy"). What each front
end makes of it stays in its own generator.

A page's controls come in the order both front ends create them: the tab
stops in tab order, each right after the labels naming it, then the other
controls in the description's order. That order is the Win32 z-order (the
order Tab follows, and accessibility tools name an edit after the label just
before it) and the page's document order.
"""
import os
import sys
import xml.etree.ElementTree as ET


def fail(message):
    """Stops the generator, naming it, e.g. "form_table: ..."."""
    program = os.path.splitext(os.path.basename(sys.argv[0]))[0]
    sys.exit(f"{program}: {message}")


def prop(widget, name):
    for p in widget.findall("property"):
        if p.get("name") == name:
            return p
    return None


def rect_of(widget):
    p = prop(widget, "geometry")
    if p is None or p.find("rect") is None:
        fail(f"{widget.get('name')} has no geometry")
    r = p.find("rect")
    return tuple(int(r.find(k).text) for k in ("x", "y", "width", "height"))


def text_of(element):
    if element is None:
        return None
    s = element.find("string")
    return None if s is None else (s.text or "")


def text(widget):
    """A control's text property, "" when it has none."""
    return text_of(prop(widget, "text")) or ""


def alignment(widget):
    """"centre", "right" or "left" (the default)."""
    p = prop(widget, "alignment")
    value = p.find("set").text if p is not None and p.find("set") is not None else ""
    if "AlignHCenter" in value or "AlignCenter" in value:
        return "centre"
    if "AlignRight" in value:
        return "right"
    return "left"


def buddy_of(widget):
    """The name of the control a label names, or None."""
    b = prop(widget, "buddy")
    return None if b is None else b.find("cstring").text


def is_picture(widget):
    """A label with no text property holds a picture."""
    return widget.get("class") == "QLabel" and prop(widget, "text") is None


class Form:
    """The window of the form description."""

    def __init__(self, path):
        self.source = os.path.basename(path)
        self.root = ET.parse(path).getroot()
        form = self.root.find("widget")
        self.name = form.get("name")
        self.caption = text_of(prop(form, "windowTitle")) or ""
        _, _, self.width, self.height = rect_of(form)
        tabs = [w for w in form.findall("widget") if w.get("class") == "QTabWidget"]
        if len(tabs) != 1:
            fail("the form must hold exactly one tab control")
        self.tab = tabs[0]
        current = prop(self.tab, "currentIndex")
        self.current = int(current.find("number").text) if current is not None else 0
        self.tab_order = [t.text for t in self.root.findall("tabstops/tabstop")]
        self.pages = self.tab.findall("widget")

    def tab_index(self, name):
        """A control's place in the tab order, -1 when it is no tab stop."""
        return self.tab_order.index(name) if name in self.tab_order else -1

    @staticmethod
    def page_title(page):
        for a in page.findall("attribute"):
            if a.get("name") == "title":
                return text_of(a) or ""
        return ""

    def ordered(self, page):
        """A page's controls in creation order (see above)."""
        controls = page.findall("widget")
        by_name = {c.get("name"): c for c in controls}
        buddies = {}
        for c in controls:
            b = buddy_of(c)
            if b is not None:
                buddies.setdefault(b, []).append(c.get("name"))
        names = []
        for name in self.tab_order:
            if name in by_name:
                names += buddies.get(name, [])
                names.append(name)
        names += [c.get("name") for c in controls if c.get("name") not in names]
        return [by_name[n] for n in names]
