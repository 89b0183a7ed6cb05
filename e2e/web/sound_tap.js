// Run in the page before its own scripts (web_check.py): measures what the page plays through
// SDL's ScriptProcessorNode, the loudest sample and how many are above -40 dBFS, as the
// browser hands them to its output.
window.mirelockSound = { peak: 0, samples: 0, loud: 0 };
(() => {
  const native = Object.getOwnPropertyDescriptor(ScriptProcessorNode.prototype, 'onaudioprocess');
  Object.defineProperty(ScriptProcessorNode.prototype, 'onaudioprocess', {
    configurable: true,
    get() { return native.get.call(this); },
    set(handler) {
      native.set.call(this, (event) => {
        handler(event);
        const data = event.outputBuffer.getChannelData(0);
        const sound = window.mirelockSound;
        for (let i = 0; i < data.length; i++) {
          const level = Math.abs(data[i]);
          if (level > sound.peak) sound.peak = level;
          if (level > 0.01) sound.loud++;
        }
        sound.samples += data.length;
      });
    },
  });
})();
