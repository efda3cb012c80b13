// The page's shell: the tab control, the boxes' focus, Button1's click handed
// to the WebAssembly module, and the error box. No arithmetic here: the
// module calculates and words its errors.
'use strict';
(() => {
  const byId = (id) => document.getElementById(id);
  const inputs = [byId('Edit1'), byId('Edit2'), byId('Edit3')];
  const output = byId('Edit4');
  const button = byId('Button1');
  const errorBox = byId('ErrorBox');
  const errorCaption = byId('ErrorCaption');
  const errorText = byId('ErrorText');
  const errorOk = byId('ErrorOk');

  // --- The module, fetched and compiled once the page has been drawn the
  // first time, so that none of it holds up that paint (a click before it is
  // ready waits for it). The single-file page carries the wasm in its script.
  // The site's page asks for it with the build its script came with (see sw.js.in).
  const build = document.currentScript && document.currentScript.src ? new URL(document.currentScript.src).search : '';
  const firstPaint = new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve)));
  let module = null;
  const ready = firstPaint.then(() => {
    const options = { locateFile: () => 'tyreheight.wasm' + build };
    if (typeof self.TYREHEIGHT_WASM === 'string') {
      const bytes = atob(self.TYREHEIGHT_WASM);
      const binary = new Uint8Array(bytes.length);
      for (let i = 0; i < bytes.length; ++i) binary[i] = bytes.charCodeAt(i);
      options.wasmBinary = binary;
    }
    return createTyreheightModule(options);
  }).then((m) => {
    module = m;
    withDecimalPoint(m._tyreheight_start);
    errorCaption.textContent = utf16(m._tyreheight_title(), m._tyreheight_title_length());
    return m;
  });

  function utf16(pointer, length) {
    const units = module.HEAPU16.subarray(pointer >>> 1, (pointer >>> 1) + length);
    let text = '';
    for (let i = 0; i < units.length; i += 4096)
      text += String.fromCharCode.apply(null, units.subarray(i, i + 4096));
    return text;
  }

  // --- The decimal separator: the browser language's, read again when it
  // changes. The page hands the module the language's decimal-point text as
  // the desktop shells hand it the locale's, or no text where the language
  // gives none; the module picks the separator from it.
  function decimalPoint() {
    const language = (navigator.languages && navigator.languages[0]) || navigator.language;
    try {
      const part = new Intl.NumberFormat(language).formatToParts(1.5).find((p) => p.type === 'decimal');
      if (part) return part.value;
    } catch (e) {
      // An unknown language tag: no text.
    }
    return '';
  }
  // Calls the module's `call` with the decimal-point text, UTF-16 in its memory, and its length.
  function withDecimalPoint(call) {
    const text = decimalPoint();
    const pointer = module._malloc(2 * text.length + 2);
    for (let i = 0; i < text.length; ++i) module.HEAPU16[(pointer >>> 1) + i] = text.charCodeAt(i);
    call(pointer, text.length);
    module._free(pointer);
  }
  self.addEventListener('languagechange', () => {
    if (module) withDecimalPoint(module._tyreheight_set_decimal_point);
  });

  // --- Button1's click.
  const encoder = new TextEncoder();
  const decoder = new TextDecoder();
  function calculate(m) {
    const texts = inputs.map((input) => input.value);
    const room = texts.reduce((sum, text) => sum + 3 * text.length, 0);
    const block = m._malloc(room + 1);
    const args = [];
    let at = block;
    for (const text of texts) {
      const { written } = encoder.encodeInto(text, m.HEAPU8.subarray(at, at + 3 * text.length));
      args.push(at, written);
      at += written;
    }
    const outcome = m._tyreheight_calculate(...args);
    m._free(block);
    if (outcome === 0) {
      const pointer = m._tyreheight_result();
      output.value = decoder.decode(m.HEAPU8.subarray(pointer, pointer + m._tyreheight_result_length()));
    } else {
      showError(utf16(m._tyreheight_error_text(), m._tyreheight_error_length()));
    }
  }
  button.addEventListener('click', () => {
    if (module) calculate(module);
    else ready.then(calculate);
  });
  // Enter presses the button only with neither Shift, Ctrl nor Alt held.
  button.addEventListener('keydown', (event) => {
    if (event.key === 'Enter' && (event.shiftKey || event.ctrlKey || event.altKey)) event.preventDefault();
  });

  // --- The error box: one at a time, modal; OK (its autofocus), Enter or
  // Escape closes it. Closing, a dialog gives the focus back to what had it
  // when it opened: the button is focused first, as a click may leave the
  // focus where it was (Safari). The close event comes a task later: it
  // focuses the button only where the browser left the focus nowhere, so as
  // not to take it from where it has gone since.
  function showError(message) {
    if (errorBox.open) return;
    errorText.textContent = message;
    button.focus();
    errorBox.showModal();
  }
  errorOk.addEventListener('click', () => errorBox.close());
  // A press on the box beside OK, or beside the box (its backdrop is the
  // dialog too), leaves the focus on OK, so that Enter still presses it, as
  // on a desktop's message box; a press on the text may still select it.
  errorBox.addEventListener('mousedown', (event) => {
    if (event.target !== errorOk && !errorText.contains(event.target)) event.preventDefault();
  });
  errorBox.addEventListener('close', () => {
    if (!document.activeElement || document.activeElement === document.body) button.focus();
  });

  // --- A box focused other than by a click or tap into it has its whole text selected.
  for (const input of [...inputs, output]) {
    let byPointer = false;
    input.addEventListener('pointerdown', () => { byPointer = true; });
    input.addEventListener('pointercancel', () => { byPointer = false; });
    input.addEventListener('click', () => { byPointer = false; });
    input.addEventListener('focus', () => {
      if (!byPointer) input.select();
      byPointer = false;
    });
  }

  // --- The tab control: a WAI-ARIA tablist; arrows, Home and End move between the pages.
  const tabs = Array.from(document.querySelectorAll('[role="tab"]'));
  function selectTab(tab) {
    for (const t of tabs) {
      const selected = t === tab;
      t.setAttribute('aria-selected', String(selected));
      t.tabIndex = selected ? 0 : -1;
      byId(t.getAttribute('aria-controls')).hidden = !selected;
    }
    tab.focus();
  }
  tabs.forEach((tab, index) => {
    tab.addEventListener('click', () => selectTab(tab));
    tab.addEventListener('keydown', (event) => {
      const last = tabs.length - 1;
      const target = {
        ArrowRight: tabs[index === last ? 0 : index + 1],
        ArrowLeft: tabs[index === 0 ? last : index - 1],
        Home: tabs[0],
        End: tabs[last],
      }[event.key];
      if (!target || event.altKey || event.ctrlKey || event.metaKey) return;
      event.preventDefault();
      selectTab(target);
    });
  });

  // --- Offline after one visit: the service worker keeps the whole site. It
  // is registered after the first paint too, as on the first visit it fetches
  // every file of the site.
  if ('serviceWorker' in navigator && /^https?:$/.test(location.protocol))
    firstPaint.then(() => navigator.serviceWorker.register('sw.js')).catch(() => {});
})();
