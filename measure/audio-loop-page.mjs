// The measurements' reference: a page that only loops a two-second
// AudioBuffer, in an AudioContext of the page's own settings, once its
// button is pressed (window.looping is then true).
export const REFERENCE = `<!doctype html><html><head><meta charset="utf-8"><link rel="icon" href="data:,"></head>
<body><button id="go">go</button><script>
document.getElementById('go').addEventListener('click', () => {
  const context = new AudioContext({ sampleRate: 32000, latencyHint: 'playback' });
  const buffer = context.createBuffer(2, 2 * 32000, 32000);
  for (let c = 0; c < 2; ++c) {
    const data = buffer.getChannelData(c);
    for (let i = 0; i < data.length; ++i) data[i] = 0.1 * Math.sin(2 * Math.PI * 440 * i / 32000);
  }
  const source = context.createBufferSource();
  source.buffer = buffer;
  source.loop = true;
  source.connect(context.destination);
  source.start();
  window.looping = true;
});
</script></body></html>`;
