// The controls of a window as its design draws them (design.js): labels,
// buttons, the list, picture boxes and shapes, the close box of a titled
// window, and the pictures shown in them. Everything here works on the
// elements themselves; which window a control belongs to is windows.js's.
(function () {
  'use strict';

  const parts = globalThis.TrevantaPageParts ??= {};
  const DESIGN = globalThis.TrevantaDesign;

  function applyFont(el, font) {
    el.style.fontFamily = font.family;
    el.style.fontSize = `${font.px}px`;
    el.style.fontWeight = 'bold';
  }

  function place(el, [left, top, width, height]) {
    el.style.left = `${left}px`;
    el.style.top = `${top}px`;
    el.style.width = `${width}px`;
    el.style.height = `${height}px`;
  }

  // A caption's line breaks come as CR LF; one break is one new line.
  const shownText = (text) => String(text).replace(/\r\n/g, '\n');

  function build(c) {
    let el;
    switch (c.kind) {
      case 'label':
        el = document.createElement('div');
        el.className = `ctl label border-${c.border} align-${c.align}`;
        el.style.color = c.fore;
        el.style.backgroundColor = c.back === null ? 'transparent' : c.back;
        applyFont(el, c.font);
        el.textContent = shownText(c.caption);
        break;
      case 'button':
        el = document.createElement('button');
        el.type = 'button';
        el.className = 'ctl button';
        applyFont(el, c.font);
        el.textContent = c.caption;
        break;
      case 'list':
        el = document.createElement('div');
        el.className = 'ctl list';
        el.setAttribute('role', 'listbox');
        el.tabIndex = 0;
        applyFont(el, c.font);
        break;
      case 'picture':
        el = document.createElement('div');
        el.className = 'ctl picture';
        el.setAttribute('role', 'img');
        if (c.tabStop) el.tabIndex = 0;
        break;
      case 'shape':
        el = document.createElement('div');
        el.className = 'ctl shape';
        el.style.borderColor = c.borderColor;
        el.style.borderWidth = `${c.borderWidth}px`;
        el.style.backgroundColor = c.fill === null ? 'transparent' : c.fill;
        // A name needs a role to be read (and allowed) on a plain element.
        if (c.accessibleName) el.setAttribute('role', 'img');
        break;
      default:
        throw new Error(`unknown control kind ${c.kind}`);
    }
    el.dataset.control = c.name;
    if (c.index >= 0) el.dataset.index = String(c.index);
    if (c.accessibleName) el.setAttribute('aria-label', c.accessibleName);
    place(el, c.rect);
    return el;
  }

  function closeBox(onPress) {
    const box = document.createElement('button');
    box.type = 'button';
    box.className = 'win-close';
    box.setAttribute('data-close', '');
    box.setAttribute('aria-label', '閉じる');
    box.tabIndex = -1;
    box.innerHTML = '<svg viewBox="0 0 8 7" width="8" height="7" aria-hidden="true">' +
      '<path d="M0 0h2l2 2 2-2h2L5 3.5 8 7H6L4 5 2 7H0l3-3.5z"/></svg>';
    box.addEventListener('click', onPress);
    return box;
  }

  // ---- pictures ----------------------------------------------------------------
  // The game joins folder and file name as the desktop does, which can give
  // "data//x.jpg"; an address with an empty segment names another resource.
  const cleanPath = (path) => String(path).replace(/\/{2,}/g, '/');

  // Beside each picture lie larger drawings of it, "x@2x.jpg" and so on, for
  // screens with more device pixels to a pixel; the browser picks one, and
  // the plain file stands in for one that fails. Resolves once decoded.
  function setPicture(picture, path) {
    const inSet = (address) => address.replace(/[\s,]/g, encodeURIComponent);
    const larger = (scale) => `${inSet(path.replace(/(\.[^./]*)?$/, `@${scale}x$1`))} ${scale}x`;
    picture.srcset = [`${inSet(path)} 1x`, ...DESIGN.largerScales.map(larger)].join(', ');
    picture.src = path;
    return picture.decode().catch((failure) => {
      if (picture.currentSrc === new URL(inSet(path), document.baseURI).href) throw failure;
      // Named as the only choice: without a srcset Chromium would keep the
      // failed choice's density and show the plain file a third of its size.
      picture.srcset = `${inSet(path)} 1x`;
      return picture.decode();
    });
  }

  function loadPicture(box, path) {
    // A file that is missing or cannot be decoded leaves the box empty, and
    // a later load replaces an earlier one still on its way.
    const token = {};
    box._picture = token;
    box.replaceChildren();
    const picture = new Image();
    picture.alt = '';
    setPicture(picture, cleanPath(path)).then(() => {
      if (box._picture === token) box.appendChild(picture);
    }).catch(() => {});
  }

  // ---- the list ------------------------------------------------------------------
  // The items and the selection the game gives; the list only shows them.
  function addItem(list, text) {
    const item = document.createElement('div');
    item.setAttribute('role', 'option');
    item.setAttribute('aria-selected', 'false');
    item.textContent = text;
    list.appendChild(item);
  }

  function selectItem(list, index) {
    Array.prototype.forEach.call(list.children, (item, i) => {
      item.setAttribute('aria-selected', i === index ? 'true' : 'false');
    });
    const selected = index >= 0 ? list.children[index] : null;
    if (selected) {
      // Keep it in sight, as a list box scrolls to its selection.
      if (selected.offsetTop < list.scrollTop) list.scrollTop = selected.offsetTop;
      else if (selected.offsetTop + selected.offsetHeight > list.scrollTop + list.clientHeight) {
        list.scrollTop = selected.offsetTop + selected.offsetHeight - list.clientHeight;
      }
    }
  }

  const selectedItem = (list) => Array.prototype.findIndex.call(list.children,
    (item) => item.getAttribute('aria-selected') === 'true');

  parts.widgets = Object.freeze({
    build, closeBox, shownText, setPicture, loadPicture, addItem, selectItem, selectedItem,
  });
})();
