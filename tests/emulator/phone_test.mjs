// The whole phone in a browser, end to end: starts `verbalyn device` on a free port with a data
// directory of its own, opens its page in Debian's chromium (driven by Playwright, no browser
// download) and uses it as a person would, with the computer's keyboard and the page's keypad:
//   1. types a sentence with a misspelling into the notes, holds Enter for a second, chooses
//      Spell, chooses the first suggestion and reads the corrected text back from the device;
//   2. opens Options, Download Dictionaries, downloads French from the device's own catalogue and
//      finds it in the spelling options' language list;
//   3. sends the page's endpoints requests the page never sends, which are refused and change
//      nothing;
//   4. (ranked, run on its own) ticks "Best suggestions first" in the spelling options, types
//      "acomodate", two edits from "accommodate", and takes the first suggestion Spell offers.
// A screenshot of every step is kept in the artefacts folder.
//
// usage: node phone_test.mjs --verbalyn PATH [--artifacts DIR] [--flows NAME,...]
// The flows are spell, bad-requests, download (the default, in that order) and ranked.
// Exit codes: 0 passed, 1 failed, 77 skipped (no chromium, or playwright-core not installed).
import { spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

function options() {
  const given = { artifacts: "emulator-artifacts", flows: "spell,bad-requests,download" };
  const args = process.argv.slice(2);
  for (let i = 0; i < args.length; i += 2) {
    const name = args[i].replace(/^--/, "");
    if (!(name in given) && name !== "verbalyn") throw new Error("unknown option " + args[i]);
    given[name] = args[i + 1];
  }
  if (!given.verbalyn) throw new Error("--verbalyn PATH is needed");
  return given;
}

function findOnPath(names) {
  for (const dir of (process.env.PATH || "").split(path.delimiter)) {
    for (const name of names) {
      const candidate = path.join(dir || ".", name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch {}
    }
  }
  return null;
}

const pause = (ms) => new Promise((done) => setTimeout(done, ms));

// `verbalyn device` on a free port; resolves once it has said where it serves.
function startDevice(verbalyn, dataDirectory) {
  const env = { ...process.env };
  // The device's downloads go to 127.0.0.1: never through a proxy the environment may name.
  env.no_proxy = env.NO_PROXY = ["127.0.0.1", "localhost", env.no_proxy].filter(Boolean).join(",");
  const child = spawn(verbalyn, ["device", "--port", "0", "--data", dataDirectory], {
    env,
    stdio: ["ignore", "pipe", "pipe"],
  });
  let output = "";
  child.stderr.on("data", (chunk) => process.stderr.write("device: " + chunk));
  const exited = new Promise((done) => child.on("exit", (code, signal) => done({ code, signal })));
  const url = new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error("the device did not start: " + output)), 30000);
    child.stdout.on("data", (chunk) => {
      output += chunk;
      const found = output.match(/http:\/\/127\.0\.0\.1:(\d+)\//);
      if (found) {
        clearTimeout(timer);
        resolve(found[0]);
      }
    });
    child.on("exit", () => reject(new Error("the device ended at start: " + output)));
  });
  return { child, url, exited };
}

class Phone {
  constructor(url, page, artifacts) {
    this.url = url;
    this.page = page;
    this.artifacts = artifacts;
    this.shots = 0;
  }
  async get(what) {
    const answer = await fetch(this.url + what.replace(/^\//, ""), { cache: "no-store" });
    if (!answer.ok) throw new Error("GET " + what + " answered " + answer.status);
    return answer.text();
  }
  windows() {
    return this.get("/windows");
  }
  text() {
    return this.get("/text");
  }
  // Waits until the window tree satisfies `test`; the tree it last saw goes into the error.
  async waitFor(what, test, ms = 15000) {
    const end = Date.now() + ms;
    let tree = "";
    while (Date.now() < end) {
      tree = await this.windows();
      if (test(tree)) return tree;
      await pause(50);
    }
    throw new Error("waited in vain for " + what + "; the windows were:\n" + tree);
  }
  // Waits until the notes hold `expected` (the page sends what is typed one request after another).
  async waitForText(expected, ms = 15000) {
    const end = Date.now() + ms;
    for (;;) {
      const text = await this.text();
      if (text === expected) return;
      if (Date.now() >= end) throw new Error("the notes hold " + JSON.stringify(text) + ", not " + JSON.stringify(expected));
      await pause(50);
    }
  }
  // The page shows the device's latest frame: nothing is left to be drawn.
  async settle() {
    const answer = await fetch(this.url + "frame", { cache: "no-store" });
    await answer.arrayBuffer();
    const latest = Number(answer.headers.get("X-Frame"));
    await this.page.waitForFunction((n) => Number(document.getElementById("screen").dataset.frame) >= n, latest);
  }
  async shot(name) {
    await this.settle();
    const file = path.join(this.artifacts, String(++this.shots).padStart(2, "0") + "-" + name + ".png");
    await this.page.screenshot({ path: file });
    console.log("  screenshot " + file);
  }
  // Holds Enter, the hot key, until Verbalyn's long-press menu is open, and lets it go.
  async longPress() {
    await this.page.keyboard.down("Enter");
    await pause(1000);
    const tree = await this.waitFor("the long-press menu", (t) => /VerbalynPopupMenu id=0 "Spell \| Options/.test(t));
    await this.page.keyboard.up("Enter");
    return tree;
  }
}

function check(condition, message) {
  if (!condition) throw new Error(message);
}

async function spellFlow(phone) {
  console.log("spell check: a misspelling corrected through the long-press menu");
  const keyboard = phone.page.keyboard;
  await phone.waitFor("the notes", (t) => /Edit id=100 "" sel=0,0 focus/.test(t));
  await phone.shot("notes");
  await keyboard.type("I like speling.");
  await phone.waitForText("I like speling.");
  await phone.shot("typed");

  await phone.longPress();
  await phone.shot("long-press-menu");
  await keyboard.press("Enter"); // Spell, the first item, is lit
  await phone.waitFor("the suggestions", (t) => /VerbalynPopupMenu id=0 "speling \| - \| spelling \|/.test(t));
  await phone.shot("suggestions");
  await keyboard.press("Enter"); // the first suggestion
  await phone.waitFor("the end of the check", (t) => t.includes('"Spell Checker completed checking the document."'));
  await phone.shot("check-completed");
  await phone.waitForText("I like spelling.", 0); // read back from the device at once: the check is over

  await phone.page.click('[data-key="soft1"]'); // "OK", with the page's own keypad
  await phone.waitFor("the notes again", (t) => !t.includes("VerbalynMessageBox") && /Edit id=100 "I like spelling\." .*focus/.test(t));
  await phone.shot("corrected");
}

async function openDownloadCommand(phone) {
  const keyboard = phone.page.keyboard;
  await phone.longPress();
  await keyboard.press("ArrowDown");
  await keyboard.press("Enter"); // Options
  await phone.waitFor("the options", (t) => /Dialog id=0 "Verbalyn Options"\n\s+Static id=\d+ "To access Verbalyn/.test(t));
  await phone.shot("options");
  await keyboard.press("F2"); // Menu
  await phone.waitFor("the options menu", (t) => t.includes('"Spelling Options | Download Dictionaries |'));
  await phone.shot("options-menu");
  await keyboard.press("ArrowDown");
  await keyboard.press("Enter"); // Download Dictionaries
}

async function downloadFlow(phone, dictionaries) {
  console.log("download: French from the catalogue into the language list");
  const keyboard = phone.page.keyboard;
  await openDownloadCommand(phone);
  const catalogue = await phone.waitFor("the catalogue", (t) => t.includes('"Ready to download."'));
  const kb = (file) => Math.floor(fs.statSync(path.join(dictionaries, file)).size / 1024);
  check(catalogue.includes(`"French (${kb("french.vld")} KB)"`), "French is not offered:\n" + catalogue);
  check(catalogue.includes(`"German (${kb("german.vld")} KB)"`), "German is not offered:\n" + catalogue);
  await phone.shot("catalogue");
  // The list is a sorted spinner: Right steps on to French.
  const offered = catalogue.match(/ListBox id=(\d+) "" items=\d+ current=-?\d+ \[(.*)\]/);
  check(offered, "no list of dictionaries:\n" + catalogue);
  const names = [...offered[2].matchAll(/"([^"]*)"/g)].map((m) => m[1]);
  const frenchAt = names.findIndex((name) => name.startsWith("French ("));
  for (let i = 0; i < frenchAt; ++i) await keyboard.press("ArrowRight");
  const chosen = new RegExp(`ListBox id=${offered[1]} "" items=\\d+ current=${frenchAt} `);
  await phone.waitFor("French chosen", (t) => chosen.test(t));
  await keyboard.press("F1"); // Download: French
  // The dialog says "Download complete" and hands the file to the installer, then closes.
  const end = Date.now() + 60000;
  let sawComplete = false;
  for (;;) {
    const tree = await phone.windows();
    if (!sawComplete && tree.includes('"Download complete"')) {
      sawComplete = true;
      await phone.shot("download-complete");
    }
    if (tree.includes("VerbalynMessageBox")) {
      await phone.shot("installer-message");
      check(!tree.includes("Please install"), "the downloaded file was not installed:\n" + tree);
      await keyboard.press("F1");
    }
    if (!tree.includes('Dialog id=0 "Download Dictionaries"') && /Dialog id=0 "Verbalyn Options"/.test(tree)) break;
    check(Date.now() < end, "the download did not end:\n" + tree);
    await pause(50);
  }
  await phone.shot("downloaded");
  await keyboard.press("F2");
  await phone.waitFor("the options menu", (t) => t.includes('"Spelling Options | Download Dictionaries |'));
  await keyboard.press("Enter"); // Spelling Options
  const options = await phone.waitFor("the spelling options", (t) => t.includes('"Current Language:"'));
  const list = options.match(/ListBox id=1004 "" items=\d+ current=-?\d+ \[(.*)\]/);
  check(list && list[1].includes('"French"'), "French is not in the language list:\n" + options);
  // The list is a spinner: Right steps through the languages until French shows.
  const languages = list[1].split('" "').map((name) => name.replace(/"/g, ""));
  const french = languages.indexOf("French");
  const currentIn = (tree) => Number(tree.match(/ListBox id=1004 "" items=\d+ current=(-?\d+)/)[1]);
  let shown = currentIn(options);
  for (let steps = 0; shown !== french; ++steps) {
    check(steps < languages.length, "Right never reaches French in " + JSON.stringify(languages));
    await keyboard.press("ArrowRight");
    const before = shown;
    shown = currentIn(await phone.waitFor("the next language", (t) => currentIn(t) !== before));
  }
  await phone.shot("languages");
}

// The options window's Spelling Options, from the notes.
async function openSpellingOptions(phone) {
  const keyboard = phone.page.keyboard;
  await phone.longPress();
  await keyboard.press("ArrowDown");
  await keyboard.press("Enter"); // Options
  await phone.waitFor("the options", (t) => /Dialog id=0 "Verbalyn Options"\n\s+Static id=\d+ "To access Verbalyn/.test(t));
  await keyboard.press("F2"); // Menu
  await phone.waitFor("the options menu", (t) => t.includes('"Spelling Options | Download Dictionaries |'));
  await keyboard.press("Enter"); // Spelling Options, the first item
  return phone.waitFor("the spelling options", (t) => t.includes('"Current Language:"'));
}

async function rankedFlow(phone) {
  console.log("best suggestions first: a misspelling two edits away corrected by the first suggestion");
  const keyboard = phone.page.keyboard;
  const box = (state) => new RegExp('Button id=\\d+ "Best suggestions first" ' + state);
  await phone.waitFor("the notes", (t) => /Edit id=100 "" sel=0,0 focus/.test(t));
  const options = await openSpellingOptions(phone);
  check(box("unchecked").test(options), "the box is not there, unticked:\n" + options);
  // Down from the language list past the five boxes above it.
  for (let i = 0; i < 6; ++i) await keyboard.press("ArrowDown");
  await phone.waitFor("the box lit", (t) => box("unchecked focus").test(t));
  await keyboard.press("Enter"); // Action ticks it
  await phone.waitFor("the box ticked", (t) => box("checked focus").test(t));
  await phone.shot("best-suggestions-first");
  await keyboard.press("F1"); // Done
  await phone.waitFor("the options again", (t) => !t.includes('"Current Language:"') && t.includes('"To access Verbalyn'));
  await keyboard.press("F1"); // Done: back to the notes
  await phone.waitFor("the notes again", (t) => !t.includes('"To access Verbalyn') && /Edit id=100 "" .*focus/.test(t));

  await keyboard.type("acomodate");
  await phone.waitForText("acomodate");
  await phone.longPress();
  await keyboard.press("Enter"); // Spell
  const tree = await phone.waitFor("the suggestions", (t) => /VerbalynPopupMenu id=0 "acomodate \|/.test(t));
  const menu = tree.match(/VerbalynPopupMenu id=0 "([^\n]*)"/)[1];
  console.log("  correction menu: " + menu);
  await phone.shot("ranked-suggestions");
  await keyboard.press("Enter"); // the first item, lit
  const message = await phone.waitFor("a message", (t) => t.includes("VerbalynMessageBox"));
  check(message.includes('"Spell Checker completed checking the document."'),
        "the first item of " + JSON.stringify(menu) + " was no known word:\n" + message);
  await phone.shot("ranked-check-completed");
  const text = await phone.text();
  check(text === "accommodate", "the first item of " + JSON.stringify(menu) + " made the notes " + JSON.stringify(text) +
        ", not \"accommodate\"");
  await keyboard.press("F1"); // OK
  await phone.waitFor("the notes again", (t) => !t.includes("VerbalynMessageBox") && /Edit id=100 "accommodate" .*focus/.test(t));
}

async function badRequests(phone) {
  console.log("bad requests: refused, nothing changed");
  const before = await phone.text();
  const statuses = await phone.page.evaluate(async () => {
    const post = async (where, body, type) =>
      (await fetch(where, { method: "POST", body, headers: type ? { "Content-Type": type } : {} })).status;
    return [
      await post("/key", new URLSearchParams({ key: "hash" })),
      await post("/key", new URLSearchParams({ key: "5", action: "tap" })),
      await post("/key", JSON.stringify({ key: "5" }), "application/json"),
      await post("/key", "key=%5", "application/x-www-form-urlencoded"),
      await post("/type", new URLSearchParams({ text: "" })),
      await post("/type", "text=%C3", "application/x-www-form-urlencoded"),
      (await fetch("/frame?after=later")).status,
    ];
  });
  check(statuses.every((s) => s === 400), "bad requests answered " + statuses.join(", "));
  const after = await phone.text();
  check(after === before, "a bad request changed the notes to " + JSON.stringify(after));
}

async function main() {
  const given = options();
  const chromiumPath = findOnPath(["chromium", "chromium-browser"]);
  if (!chromiumPath) {
    console.log("skipped: no chromium on PATH");
    return 77;
  }
  let playwright;
  try {
    playwright = await import("playwright-core");
  } catch {
    console.log("skipped: playwright-core is not installed (npm ci in tests/emulator)");
    return 77;
  }
  const dictionaries = path.dirname(fs.realpathSync(given.verbalyn));
  fs.rmSync(given.artifacts, { recursive: true, force: true });
  fs.mkdirSync(given.artifacts, { recursive: true });
  const dataDirectory = fs.mkdtempSync(path.join(os.tmpdir(), "verbalyn-phone-"));

  const device = startDevice(given.verbalyn, dataDirectory);
  let browser;
  let failed = false;
  try {
    const url = await device.url;
    console.log("device at " + url + ", data in " + dataDirectory);
    browser = await playwright.chromium.launch({
      executablePath: chromiumPath,
      headless: true,
      args: ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
             "--disable-component-update", "--disable-sync"],
    });
    const page = await browser.newPage({ viewport: { width: 560, height: 1080 } });
    await page.goto(url);
    await page.waitForFunction(() => Number(document.getElementById("screen").dataset.frame) > 0);
    const phone = new Phone(url, page, given.artifacts);

    const flows = {
      spell: () => spellFlow(phone),
      "bad-requests": () => badRequests(phone),
      download: () => downloadFlow(phone, dictionaries),
      ranked: () => rankedFlow(phone),
    };
    for (const name of given.flows.split(",")) {
      check(name in flows, "no flow " + name);
      await flows[name]();
    }
  } catch (error) {
    failed = true;
    console.error("FAILED: " + (error && error.stack ? error.stack : error));
  } finally {
    if (browser) await browser.close();
    device.child.kill("SIGTERM");
    const { code, signal } = await device.exited;
    if (code !== 0) {
      failed = true;
      console.error("FAILED: the device ended with " + (signal || "exit code " + code));
    }
    fs.rmSync(dataDirectory, { recursive: true, force: true });
  }
  console.log(failed ? "the phone test failed" : "the phone test passed");
  return failed ? 1 : 0;
}

process.exit(await main());
