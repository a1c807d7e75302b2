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
        el.scrollBar = scrollBar(el, c.rect);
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
  // A list box scrolls by whole items, its top item never cut, and draws its
  // own scroll bar where it needs one, the same in every browser (some show
  // none until the list is scrolled, or lay a thin one over the items). The
  // browser's own scrolling (the wheel, a finger) stops on whole items too
  // (style.css); the bar's arrows move one item, its track a list's height,
  // and its thumb follows a drag. The bar sits beside the list in the window,
  // over the list's right edge; only the list itself is read by screen readers.
  const BORDER = 2; // the sunken edge, and the padding inside it
  const BAR = 16;
  const REPEAT_AFTER_MS = 400;
  const REPEAT_EVERY_MS = 60;

  const item = (list) => (list.firstElementChild ? list.firstElementChild.offsetHeight : 0);
  // Items wholly in sight; the list keeps room below its last one so that
  // it can scroll by whole items down to it.
  const wholeItems = (list) => Math.floor((list.clientHeight - BORDER) / item(list));

  function scrollTo(list, first) {
    const size = item(list);
    if (!size) return;
    const last = Math.max(0, list.children.length - wholeItems(list));
    list.scrollTop = Math.max(0, Math.min(last, first)) * size;
  }

  const firstShown = (list) => (item(list) ? Math.round(list.scrollTop / item(list)) : 0);

  function scrollBar(list, [left, top, width, height]) {
    const bar = document.createElement('div');
    bar.className = 'ctl list-bar';
    bar.setAttribute('aria-hidden', 'true');
    bar.hidden = true;
    bar.style.left = `${left + width - BORDER - BAR}px`;
    bar.style.top = `${top + BORDER}px`;
    bar.style.width = `${BAR}px`;
    bar.style.height = `${height - 2 * BORDER}px`;
    const arrow = (direction) => {
      const button = document.createElement('div');
      button.className = `list-bar-arrow list-bar-${direction}`;
      // A triangle of whole pixels, 7 wide.
      const rows = [0, 1, 2, 3].map((r) => `M${3 - r} ${direction === 'up' ? r : 3 - r}h${2 * r + 1}v1H${3 - r}z`);
      button.innerHTML = `<svg viewBox="0 0 7 4" width="7" height="4" shape-rendering="crispEdges"><path d="${rows.join('')}"/></svg>`;
      return button;
    };
    const up = arrow('up');
    const track = document.createElement('div');
    track.className = 'list-bar-track';
    const thumb = document.createElement('div');
    thumb.className = 'list-bar-thumb';
    track.appendChild(thumb);
    const down = arrow('down');
    bar.append(up, track, down);

    // The thumb's share of the track is the share of the items in sight.
    function update() {
      const count = list.children.length;
      const shown = wholeItems(list);
      const needed = count > shown && item(list) > 0;
      if (item(list) > 0) list.style.setProperty('--list-room', `${list.clientHeight - BORDER - shown * item(list)}px`);
      bar.hidden = !needed;
      list.classList.toggle('scrolls', needed);
      if (!needed) return;
      const room = track.clientHeight;
      const size = Math.max(8, Math.round((room * shown) / count));
      const steps = count - shown;
      thumb.style.height = `${size}px`;
      thumb.style.top = `${Math.round(((room - size) * Math.min(steps, firstShown(list))) / steps)}px`;
    }
    list.addEventListener('scroll', update);
    new MutationObserver(update).observe(list, { childList: true });
    // Laid out only once its window is shown.
    new ResizeObserver(update).observe(list);

    // Held down, an arrow or the track goes on moving, as a scroll bar does.
    let repeat = null;
    const stop = () => {
      clearTimeout(repeat);
      repeat = null;
    };
    const hold = (step) => {
      step();
      const again = () => {
        step();
        repeat = setTimeout(again, REPEAT_EVERY_MS);
      };
      repeat = setTimeout(again, REPEAT_AFTER_MS);
    };
    let drag = null;
    bar.addEventListener('pointerdown', (event) => {
      if (event.button !== 0) return;
      event.preventDefault();
      bar.setPointerCapture(event.pointerId);
      if (up.contains(event.target)) hold(() => scrollTo(list, firstShown(list) - 1));
      else if (down.contains(event.target)) hold(() => scrollTo(list, firstShown(list) + 1));
      else if (event.target === thumb) drag = { y: event.clientY, first: firstShown(list) };
      else {
        const below = event.clientY > thumb.getBoundingClientRect().bottom;
        hold(() => scrollTo(list, firstShown(list) + (below ? 1 : -1) * wholeItems(list)));
      }
    });
    bar.addEventListener('pointermove', (event) => {
      if (!drag) return;
      // The bar's own scale: a phone draws the window smaller.
      const scale = bar.getBoundingClientRect().height / bar.offsetHeight;
      const steps = list.children.length - wholeItems(list);
      const travel = track.clientHeight - thumb.offsetHeight;
      if (travel > 0) scrollTo(list, drag.first + Math.round(((event.clientY - drag.y) / scale / travel) * steps));
    });
    for (const type of ['pointerup', 'pointercancel', 'lostpointercapture']) {
      bar.addEventListener(type, () => {
        stop();
        drag = null;
      });
    }
    return bar;
  }

  // The items and the selection the game gives; the list only shows them.
  function addItem(list, text) {
    const item = document.createElement('div');
    item.setAttribute('role', 'option');
    item.setAttribute('aria-selected', 'false');
    item.textContent = text;
    list.appendChild(item);
  }

  // Keep item `index` in sight, as a list box scrolls to its selection.
  function keepInSight(list, index) {
    if (index < 0 || index >= list.children.length) return;
    const first = firstShown(list);
    if (index < first) scrollTo(list, index);
    else if (index >= first + wholeItems(list)) scrollTo(list, index - wholeItems(list) + 1);
  }

  // The item the keys move from: the selection, and before any, the item
  // the game made current.
  function selectItem(list, index) {
    Array.prototype.forEach.call(list.children, (item, i) => {
      item.setAttribute('aria-selected', i === index ? 'true' : 'false');
      if (index >= 0) item.toggleAttribute('data-current', i === index);
    });
    keepInSight(list, index);
  }

  function setCurrent(list, index) {
    Array.prototype.forEach.call(list.children, (item, i) => item.toggleAttribute('data-current', i === index));
    keepInSight(list, index);
  }

  const selectedItem = (list) => Array.prototype.findIndex.call(list.children,
    (item) => item.getAttribute('aria-selected') === 'true');
  const currentItem = (list) => {
    const selected = selectedItem(list);
    return selected >= 0 ? selected : Array.prototype.findIndex.call(list.children, (item) => item.hasAttribute('data-current'));
  };

  parts.widgets = Object.freeze({
    build, closeBox, shownText, setPicture, loadPicture, addItem, selectItem, setCurrent, selectedItem, currentItem,
  });
})();
