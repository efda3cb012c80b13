#!/usr/bin/env python3
"""Writes the web page from the form description and the built module.

    make_page.py --form Unit3.ui --template index.html.in --style style.css
                 --script page.js --loader LOADER.js --wasm MODULE.wasm
                 --sw sw.js.in --asset NAME=PATH... --text LABEL=TEXT...
                 --screenshot FORM_FACTOR=PATH... --version VERSION --site DIR --single FILE

The form description (Qt Designer's format, also read by the Qt and Win32
front ends) is the one source of the layout and texts: the page's controls,
their rectangles (as each page's grid, in desktop pixels) and the tab
order come from it. --text fills the labels the description leaves empty
(the about lines, set at build time).

DIR gets what the site serves: index.html, tyreheight.css, tyreheight.js
(the module's loader and the page's script), tyreheight.wasm, the manifest,
the service worker, the assets and the screenshots the manifest shows
when the page is installed (narrow and wide). FILE is the same page as one file, its
style, script, wasm and pictures inside it, allowed by their hashes.
"""
import argparse
import base64
import hashlib
import html
import json
import os
import re
import shutil
import sys

# The reader of the form description, beside the form it reads; no bytecode
# cache written into the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources"))
import form_description  # noqa: E402
from form_description import fail, rect_of, alignment, buddy_of, is_picture  # noqa: E402

# The boxes the button reads.
NUMBER_BOXES = ("Edit1", "Edit2", "Edit3")
# The least room between a label's text and a control to its right.
LABEL_GAP = 4
# The name under the installed page's icon, where a phone shows about 12
# characters ("tyre height"); the caption is its full name.
SHORT_NAME = "Высота шины"
# The page that says what to type where.
HELP_PAGE = "TabSheet2"


class Form(form_description.Form):
    """What the page needs of the form description."""

    def __init__(self, path, texts, picture_size):
        super().__init__(path)
        self.picture_width, self.picture_height = picture_size
        self.texts = texts

    def text(self, widget):
        name = widget.get("name")
        if name in self.texts:
            return self.texts[name]
        return form_description.text(widget)

    def control_html(self, widget, picture):
        name = widget.get("name")
        cls = widget.get("class")
        esc = html.escape
        if is_picture(widget):
            return (f'<div id="{name}" class="control image">'
                    f'<img src="{esc(picture)}" width="{self.picture_width}" height="{self.picture_height}" alt=""></div>')
        if cls == "QLabel":
            klass = "control label centre" if alignment(widget) == "centre" else "control label"
            buddy = buddy_of(widget)
            text = esc(self.text(widget))
            if buddy is not None:
                return f'<label id="{name}" class="{klass}" for="{buddy}">{text}</label>'
            return f'<div id="{name}" class="{klass}">{text}</div>'
        if cls == "QLineEdit":
            # The boxes the button reads take numbers: a phone offers its
            # keyboard of digits and separators (any text can still be typed).
            mode = ' inputmode="decimal"' if name in NUMBER_BOXES else ""
            return (f'<input id="{name}" class="control edit" type="text" value="{esc(self.text(widget), quote=True)}"'
                    f' autocomplete="off" autocapitalize="off" spellcheck="false"{mode}>')
        if cls == "QPushButton":
            return f'<button id="{name}" class="control button" type="button">{esc(self.text(widget))}</button>'
        fail(f"{name}: no page control for class {cls}")

    def body(self, picture):
        lines = [f'<div id="{self.tab.get("name")}" class="tabs">',
                 '<div class="tab-strip" role="tablist">']
        for i, page in enumerate(self.pages):
            name = page.get("name")
            selected = i == self.current
            lines.append(f'<button id="tab-{name}" type="button" role="tab" aria-controls="{name}"'
                         f' aria-selected="{"true" if selected else "false"}" tabindex="{0 if selected else -1}">'
                         f'{html.escape(self.page_title(page))}</button>')
        lines += ["</div>", '<div class="tab-panels">']
        for i, page in enumerate(self.pages):
            name = page.get("name")
            hidden = "" if i == self.current else " hidden"
            lines.append(f'<div id="{name}" role="tabpanel" aria-labelledby="tab-{name}"{hidden}>')
            lines += [self.control_html(c, picture) for c in self.ordered(page)]
            lines.append("</div>")
        lines += ["</div>", "</div>"]
        return "\n".join(lines)

    def description(self):
        """The help page's lines as one text: "CAPTION. HEADING: FIELD,
        FIELD, FIELD. REMARK." (each field's line is "- FIELD -")."""
        page = next((p for p in self.pages if p.get("name") == HELP_PAGE), None)
        if page is None:
            fail(f"no help page {HELP_PAGE}")
        heading, *fields, remark = [self.text(c) for c in self.ordered(page)]
        items = [re.fullmatch(r"- (.+) -", f) for f in fields]
        if not fields or not all(items):
            fail(f"{HELP_PAGE}: the fields' lines are not \"- FIELD -\"")
        return f"{self.caption}. {heading}: {', '.join(m.group(1) for m in items)}. {remark}."

    def css(self):
        """Each page is a grid whose lines are its controls' edges: a track is
        at least the desktop pixels between two edges and grows with the text
        it holds, so the form keeps its proportions until a text needs more
        room, and then grows rather than cut it. A label that reaches into a
        control to its right (Label3's rectangle runs under Edit3) ends its
        grid area LABEL_GAP pixels before that control: its box still reaches
        as far as before (--overhang), its text never does."""
        rules = [f"/* Generated from {self.source} and the about picture: the sizes of the form and the picture,"
                 " each page's grid and the controls' places in it, in desktop pixels. */",
                 f":root {{ --form-width: {self.width}; --form-height: {self.height};"
                 f" --picture-width: {self.picture_width}; --picture-height: {self.picture_height}; }}"]
        # A page lies inside the tab control's frame: 4 pixels from its left,
        # right and bottom edges, 28 below its top (the tab strip and the frame).
        page_w, page_h = self.width - 8, self.height - 28
        for page in self.pages:
            controls = page.findall("widget")
            areas = {}
            for c in controls:
                x, y, w, h = rect_of(c)
                right = x + w
                if c.get("class") == "QLabel" and not is_picture(c):
                    for other in controls:
                        ox, oy, _, oh = rect_of(other)
                        if other is not c and x < ox - LABEL_GAP < right and oy < y + h and y < oy + oh:
                            right = ox - LABEL_GAP
                areas[c.get("name")] = (x, y, right, y + h, x + w - right, w, h)
            xs = sorted({0, page_w} | {a[0] for a in areas.values()} | {a[2] for a in areas.values()})
            ys = sorted({0, page_h} | {a[1] for a in areas.values()} | {a[3] for a in areas.values()})

            def tracks(edges):
                return " ".join(f"minmax(calc({b - a}*var(--u)),max-content)" for a, b in zip(edges, edges[1:]))
            rules.append(f"#{page.get('name')} {{ grid-template-columns: {tracks(xs)}; grid-template-rows: {tracks(ys)}; }}")
            for name, (x0, y0, x1, y1, overhang, w, h) in areas.items():
                extra = f" --overhang: {overhang};" if overhang else ""
                rules.append(f"#{name} {{ grid-area: {ys.index(y0) + 1}/{xs.index(x0) + 1}/{ys.index(y1) + 1}/{xs.index(x1) + 1};"
                             f" --w: {w}; --h: {h};{extra} }}")
        return "\n".join(rules) + "\n"


def compact_css(text):
    """The style as served: without its comments and the blanks between its
    tokens (none inside quotes, none around + and -, which calc() needs)."""
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.S)
    text = re.sub(r"\s+", " ", text)
    text = re.sub(r" ?([{};,>]) ?", r"\1", text)
    text = re.sub(r": ", ":", text)
    return text.replace(";}", "}").strip() + "\n"


def read(path, mode="r"):
    with open(path, mode, **({} if "b" in mode else {"encoding": "utf-8"})) as f:
        return f.read()


def write(path, data):
    mode = "wb" if isinstance(data, bytes) else "w"
    with open(path, mode, **({} if mode == "wb" else {"encoding": "utf-8", "newline": "\n"})) as f:
        f.write(data)


def sha256(text):
    return "sha256-" + base64.b64encode(hashlib.sha256(text.encode("utf-8")).digest()).decode("ascii")


def data_uri(path, kind):
    return f"data:{kind};base64," + base64.b64encode(read(path, "rb")).decode("ascii")


def png_size(path):
    """A PNG picture's width and height, from its header."""
    data = read(path, "rb")[:24]
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        fail(f"{path}: not a PNG file")
    return int.from_bytes(data[16:20], "big"), int.from_bytes(data[20:24], "big")


def jpeg_size(path):
    """A JPEG picture's width and height, from its frame header."""
    data = read(path, "rb")
    at = 2
    while at + 9 < len(data) and data[at] == 0xFF:
        marker = data[at + 1]
        length = int.from_bytes(data[at + 2:at + 4], "big")
        if 0xC0 <= marker <= 0xCF and marker not in (0xC4, 0xC8, 0xCC):
            return int.from_bytes(data[at + 7:at + 9], "big"), int.from_bytes(data[at + 5:at + 7], "big")
        at += 2 + length
    fail(f"{path}: no JPEG frame header")


def one(pattern, text, what):
    match = re.search(pattern, text)
    if not match:
        fail(f"no {what}")
    return match.group(1)


def main():
    ap = argparse.ArgumentParser()
    for option in ("form", "template", "style", "script", "loader", "wasm", "sw", "site", "single", "version"):
        ap.add_argument("--" + option, required=True)
    ap.add_argument("--asset", action="append", default=[], help="NAME=PATH, copied into the site")
    ap.add_argument("--text", action="append", default=[], help="LABEL=TEXT")
    ap.add_argument("--screenshot", action="append", default=[], help="FORM_FACTOR=PATH, a PNG file")
    args = ap.parse_args()

    texts = dict(t.split("=", 1) for t in args.text)
    assets = dict(a.split("=", 1) for a in args.asset)
    screenshots = dict(a.split("=", 1) for a in args.screenshot)
    for needed in ("wheel.svg", "wheel-192.png", "wheel-512.png", "wheel-maskable-512.png", "tyre.jpg"):
        if needed not in assets:
            fail(f"no --asset {needed}=PATH")
    form = Form(args.form, texts, jpeg_size(assets["tyre.jpg"]))
    template = read(args.template)
    style_source = read(args.style)
    style = compact_css(style_source + "\n" + form.css())
    # The manifest's language and colours are the page's.
    lang = one(r'<html lang="([^"]+)"', template, "lang in the template")
    face = one(r"--face:\s*(#[0-9a-fA-F]+)", style_source, "--face colour in the style")
    script = read(args.loader).rstrip() + "\n" + read(args.script)
    description = form.description()
    manifest = {
        "id": "tyreheight",
        "name": form.caption,
        "short_name": SHORT_NAME,
        "description": description,
        # Not a member browsers read: what release of the program the site is.
        "version": args.version,
        "lang": lang,
        "start_url": "./",
        "scope": "./",
        "display": "standalone",
        "background_color": face,
        "theme_color": face,
        "icons": [
            {"src": "wheel.svg", "sizes": "any", "type": "image/svg+xml"},
            {"src": "wheel-192.png", "sizes": "192x192", "type": "image/png"},
            {"src": "wheel-512.png", "sizes": "512x512", "type": "image/png"},
            {"src": "wheel-maskable-512.png", "sizes": "512x512", "type": "image/png", "purpose": "maskable"},
        ],
        "screenshots": [
            {"src": f"screenshot-{factor}.png", "sizes": "%dx%d" % png_size(path), "type": "image/png",
             "form_factor": factor, "label": form.caption}
            for factor, path in sorted(screenshots.items())
        ],
    }

    def page(csp, head, body_end, picture):
        out = template
        for key, value in (("@CSP@", html.escape(csp, quote=False).replace('"', "&quot;")),
                           ("@CAPTION@", html.escape(form.caption)), ("@FACE@", face),
                           ("@DESCRIPTION@", html.escape(description)),
                           ("@HEAD@", head), ("@FORM_NAME@", form.name), ("@FORM@", form.body(picture)),
                           ("@BODY_END@", body_end)):
            out = out.replace(key, value)
        return out

    # The site.
    site = args.site
    if os.path.isdir(site):
        shutil.rmtree(site)
    os.makedirs(site)
    files = {
        "tyreheight.css": style,
        "tyreheight.js": script,
        "tyreheight.wasm": read(args.wasm, "rb"),
        "manifest.webmanifest": json.dumps(manifest, ensure_ascii=False, indent=2) + "\n",
    }
    for name, path in assets.items():
        files[name] = read(path, "rb")
    # The page asks for its own files with its build in the query, so that a
    # service worker can answer it from that build's cache (see sw.js.in);
    # the build is the digest of the site with the page's placeholder.
    files["index.html"] = page(
        "default-src 'self' 'wasm-unsafe-eval'",
        "\n".join(['<link rel="manifest" href="manifest.webmanifest">',
                   '<link rel="icon" href="wheel.svg" type="image/svg+xml">',
                   '<link rel="apple-touch-icon" href="wheel-192.png">',
                   '<link rel="stylesheet" href="tyreheight.css?build=@BUILD@">',
                   '<script src="tyreheight.js?build=@BUILD@" defer></script>']),
        "", "tyre.jpg?build=@BUILD@")
    digest = hashlib.sha256()
    for name in sorted(files):
        data = files[name]
        digest.update(name.encode() + b"\0" + (data if isinstance(data, bytes) else data.encode("utf-8")) + b"\0")
    build = digest.hexdigest()[:16]
    files["index.html"] = files["index.html"].replace("@BUILD@", build)
    # The screenshots are for the browser's install dialog alone: not kept offline.
    cached = ["./"] + sorted(files)
    for factor, path in screenshots.items():
        files[f"screenshot-{factor}.png"] = read(path, "rb")
    files["sw.js"] = (read(args.sw).replace("@VERSION@", build)
                      .replace("@FILES@", json.dumps(cached, indent=2)))
    for name, data in files.items():
        write(os.path.join(site, name), data)

    # The single file: the same page with everything inside it.
    wasm = base64.b64encode(files["tyreheight.wasm"]).decode("ascii")
    inline_script = f'self.TYREHEIGHT_WASM = "{wasm}";\n' + script
    if "</script" in inline_script.lower():
        fail("the script holds </script")
    icon = data_uri(assets["wheel.svg"], "image/svg+xml")
    csp = (f"default-src 'self' 'wasm-unsafe-eval'; script-src '{sha256(inline_script)}' 'wasm-unsafe-eval'; "
           f"style-src '{sha256(style)}'; img-src data:")
    write(args.single, page(
        csp,
        f'<link rel="icon" href="{icon}" type="image/svg+xml">\n<style>{style}</style>',
        f"<script>{inline_script}</script>",
        data_uri(assets["tyre.jpg"], "image/jpeg")))


if __name__ == "__main__":
    main()
