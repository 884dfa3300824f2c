// The device page: one HTML file with its script. The screen is fetched as raw pixels, each
// request waiting for the picture after the one the page shows; keys are posted one after the
// other, so that a press and its release reach the device in the order they were made.
#include "tools/device/device_page.h"

namespace verbalyn::tools {

namespace {

// Shows the device's screen and sends it input, along two independent paths. watchScreen loops
// without end: a 200 answer must hold 240 x 320 x 4 = 307200 bytes of RGBA, or ImageData throws
// and the page says the device does not answer; its X-Frame number becomes the next `after`.
// Buttons and keyboard meet in keyDown and keyUp, where `held` ignores a second press and a
// release without a press, while auto-repeat of the arrows and Back posts further downs past it.
// send swallows a failed post, so the later ones still go out.
constexpr std::string_view kPage = R"html(<!doctype html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>Verbalyn on the phone</title>
<style>
  body { margin: 0; padding: 24px; background: #2b2b2b; color: #ddd; font: 14px sans-serif;
         display: flex; justify-content: center; }
  .phone { background: #111; border-radius: 28px; padding: 24px 28px; width: 480px; }
  #screen { display: block; width: 480px; height: 640px; image-rendering: pixelated; background: #fff; }
  .keypad { display: grid; grid-template-columns: repeat(3, 1fr); gap: 8px; margin-top: 18px; }
  .keypad button { height: 40px; border: 0; border-radius: 8px; background: #3c3c3c; color: #eee;
                   font-size: 15px; cursor: pointer; user-select: none; }
  .keypad button:active, .keypad button.down { background: #5a7dbd; }
  .hint { color: #999; line-height: 1.5; margin: 16px 0 0; }
  #status { color: #c88; min-height: 1.5em; margin: 8px 0 0; }
</style>
</head>
<body>
<div class="phone">
  <canvas id="screen" width="240" height="320" data-frame="0"></canvas>
  <p id="status"></p>
  <div class="keypad">
    <button data-key="soft1" title="F1">Left soft key</button>
    <button data-key="up" title="Up arrow">&#9650;</button>
    <button data-key="soft2" title="F2">Right soft key</button>
    <button data-key="left" title="Left arrow">&#9664;</button>
    <button data-key="action" title="Enter">Action</button>
    <button data-key="right" title="Right arrow">&#9654;</button>
    <button data-key="back" title="Escape">Back</button>
    <button data-key="down" title="Down arrow">&#9660;</button>
    <span></span>
    <button data-key="1">1</button><button data-key="2">2</button><button data-key="3">3</button>
    <button data-key="4">4</button><button data-key="5">5</button><button data-key="6">6</button>
    <button data-key="7">7</button><button data-key="8">8</button><button data-key="9">9</button>
    <button data-key="volup" title="Page Up">Volume Up</button>
    <button data-key="0">0</button>
    <button data-key="voldown" title="Page Down">Volume Down</button>
  </div>
  <p class="hint">Keyboard: Enter is Action (hold it for Verbalyn's menu), F1 and F2 the soft keys,
  Escape or Backspace Back, the arrows, the digits, Page Up and Page Down the volume keys; letters
  type into the text.</p>
</div>
<script>
"use strict";
const screen = document.getElementById("screen");
const context = screen.getContext("2d");
const status = document.getElementById("status");
const pause = (ms) => new Promise((done) => setTimeout(done, ms));

// The screen: each answer is the picture after the one shown, or 204 when nothing changed.
async function watchScreen() {
  let shown = 0;
  for (;;) {
    try {
      const answer = await fetch("/frame?after=" + shown, { cache: "no-store" });
      if (answer.status === 200) {
        const pixels = new Uint8ClampedArray(await answer.arrayBuffer());
        context.putImageData(new ImageData(pixels, 240, 320), 0, 0);
        shown = Number(answer.headers.get("X-Frame"));
        screen.dataset.frame = String(shown);
        status.textContent = "";
      } else if (answer.status !== 204) {
        await pause(500);
      }
    } catch (error) {
      status.textContent = "The device does not answer.";
      await pause(1000);
    }
  }
}

// Everything sent to the device goes in order, one request after the other.
let sending = Promise.resolve();
function send(path, fields) {
  sending = sending.then(() => fetch(path, { method: "POST", body: new URLSearchParams(fields) })).catch(() => {});
  return sending;
}

const held = new Set();
function keyDown(name) {
  if (held.has(name)) return;
  held.add(name);
  document.querySelectorAll('[data-key="' + name + '"]').forEach((b) => b.classList.add("down"));
  send("/key", { key: name, action: "down" });
}
function keyUp(name) {
  if (!held.delete(name)) return;
  document.querySelectorAll('[data-key="' + name + '"]').forEach((b) => b.classList.remove("down"));
  send("/key", { key: name, action: "up" });
}

for (const button of document.querySelectorAll("[data-key]")) {
  const name = button.dataset.key;
  button.addEventListener("pointerdown", (event) => { event.preventDefault(); keyDown(name); });
  for (const end of ["pointerup", "pointerleave", "pointercancel"])
    button.addEventListener(end, () => keyUp(name));
}

const keyboard = { Enter: "action", F1: "soft1", F2: "soft2", Escape: "back", Backspace: "back",
                   ArrowUp: "up", ArrowDown: "down", ArrowLeft: "left", ArrowRight: "right",
                   PageUp: "volup", PageDown: "voldown" };
// Keys a person holds to move on; the others (Action and the possible hot keys) are held as one press.
const repeating = new Set(["up", "down", "left", "right", "back"]);
function keyName(event) {
  if (event.ctrlKey || event.altKey || event.metaKey) return null;
  return keyboard[event.key] || (/^[0-9]$/.test(event.key) ? event.key : null);
}
document.addEventListener("keydown", (event) => {
  const name = keyName(event);
  if (name) {
    event.preventDefault();
    if (event.repeat) {
      if (repeating.has(name)) send("/key", { key: name, action: "down" });
      return;
    }
    keyDown(name);
  } else if (event.key.length === 1 && !event.ctrlKey && !event.altKey && !event.metaKey) {
    event.preventDefault();
    send("/type", { text: event.key });
  }
});
document.addEventListener("keyup", (event) => {
  const name = keyName(event);
  if (name) { event.preventDefault(); keyUp(name); }
});
// A key still held when the page loses the keyboard is let go.
window.addEventListener("blur", () => { for (const name of [...held]) keyUp(name); });

watchScreen();
</script>
</body>
</html>
)html";

} // namespace

// The view refers to a string literal, which lives as long as the program, so a caller may keep it
// without copying. Nothing is filled in: the text is the same at every call and starts right at
// the doctype, with no line break before it. The literal ends at the first closing bracket
// followed by html and a double quote, so that sequence must not occur within the page; other
// quotes, brackets and backslashes need no escaping.
std::string_view DevicePage() { return kPage; }

} // namespace verbalyn::tools
