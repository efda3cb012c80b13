#!/usr/bin/env python3
"""Pictures of the web page in headless Chromium:

    tests/web/screenshots.py SITE OUTDIR

writes OUTDIR/web-narrow.png (the first page in one column on a 360 × 640
screen at two device pixels per CSS pixel, as phones draw it),
OUTDIR/web-wide.png (the form's own layout in a 1280 × 800 window), both
after 205, 55 and 16, and OUTDIR/web-error.png (the error box about a long
entry on the phone's screen). The README's pictures and the manifest's
screenshots are packaging/screenshots/web-narrow.png and web-wide.png.
Each is packed with pngquant to 64 colours (the page has a few flat colours
and one gradient), which is a third of the size of the full picture.
"""

import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import webpage  # noqa: E402


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    site_dir, out = sys.argv[1:]
    pngquant = shutil.which("pngquant")  # Debian: pngquant
    if not pngquant:
        sys.exit("screenshots: pngquant is not installed")
    os.makedirs(out, exist_ok=True)
    site = webpage.Site(site_dir)
    browser = webpage.Browser.start("chromium", size=(1280, 800))
    try:
        def save(name):
            path = os.path.join(out, name)
            # Two frames, so that what was just changed is drawn.
            browser.js_async("requestAnimationFrame(() => requestAnimationFrame(arguments[0]))")
            with open(path, "wb") as f:
                f.write(browser.screenshot_png())
            subprocess.run([pngquant, "--force", "--strip", "--ext", ".png", "64", path], check=True)
            print("screenshots:", path)

        def calculated():
            browser.js("""
                for (const [id, text] of [['Edit1', '205'], ['Edit2', '55'], ['Edit3', '16']])
                  document.getElementById(id).value = text;
                document.getElementById('Button1').click();
                document.activeElement.blur();""")

        browser.viewport(1280, 800)
        browser.open(site.url("/"))
        calculated()
        save("web-wide.png")

        browser.viewport(360, 640, scale=2, mobile=True)
        browser.open(site.url("/"))
        calculated()
        save("web-narrow.png")

        browser.js("""
            document.getElementById('Edit3').value = '16.5 ' + 'x'.repeat(400);
            document.getElementById('Button1').click();""")
        save("web-error.png")
    finally:
        browser.quit()
        site.stop()


if __name__ == "__main__":
    main()
