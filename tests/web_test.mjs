// The web build in a real browser: Debian's Chromium, headless, WebGL 2 on SwiftShader, driven through
// the DevTools protocol. One walk as a player makes it: the page loads and shows the splash, then the
// garage; Play, the showroom (its house ad closed), truck, trailer, cargo, mode and off-road level 1;
// the tutorial tapped away with a finger; the rig backed under its trailer with the keyboard, driven
// ahead with a finger on the throttle, braked to a stop in the green zone with the keyboard; the
// level-complete panel. Then the page is loaded again in the same browser profile: the money won and
// the level opened are still there. Every screenshot is checked as the window tests check theirs
// (tests/check_screenshot.py) and kept in OUT_DIR for a person to look at.
// A second browser, its pages probed (tests/web_test.mjs's probes), walks what the first does not: the sound starting at the first click and kept silent by the Sound setting; quality 2's
// shadows and quality 4's smoothing pass with no WebGL error; a gamepad through the browser's
// gamepad API driving the rig; the page resized and turned to portrait, the interface following
// by one factor.
// usage: node tests/web_test.mjs WEB_BUILD_DIR OUT_DIR
import { spawn, spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { createRequire } from 'node:module';

const here = dirname(fileURLToPath(import.meta.url));
const require = createRequire(join(here, 'web', 'package.json'));
const puppeteer = require('puppeteer-core');

const [buildDir, outDir] = process.argv.slice(2);
if (!buildDir || !outDir) {
    console.error('usage: node tests/web_test.mjs WEB_BUILD_DIR OUT_DIR');
    process.exit(2);
}
mkdirSync(outDir, { recursive: true });
const browserPath = process.env.HAULAGE_CHROMIUM || '/usr/bin/chromium';
const failures = [];
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// The build served on the loopback address; resolves to the page's address.
function serve() {
    const server = spawn('python3', [join(here, '..', 'web', 'serve.py'), buildDir, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
    return new Promise((resolve, reject) => {
        let text = '';
        server.stdout.on('data', (chunk) => {
            text += chunk;
            const address = /http:\/\/127\.0\.0\.1:\d+\//.exec(text);
            if (address) resolve({ server, address: address[0] });
        });
        server.on('exit', (status) => reject(new Error(`the server ended with status ${status}`)));
    });
}

function check(name, ...checks) {
    const file = join(outDir, `${name}.png`);
    const run = spawnSync('python3', [join(here, 'check_screenshot.py'), file, ...checks.flat(Infinity).map(String)], { encoding: 'utf8' });
    process.stdout.write(run.stdout);
    process.stderr.write(run.stderr);
    if (run.status !== 0) failures.push(name);
    return run.status === 0;
}

async function shot(page, name) {
    await page.screenshot({ path: join(outDir, `${name}.png`) });
}

// Waits until the screenshot passes its checks, taking one every half second; false at the deadline.
async function waitFor(page, name, seconds, ...checks) {
    const file = join(outDir, `${name}.png`);
    const until = Date.now() + seconds * 1000;
    while (Date.now() < until) {
        await page.screenshot({ path: file });
        const run = spawnSync('python3', [join(here, 'check_screenshot.py'), file, ...checks.flat(Infinity).map(String)], { encoding: 'utf8' });
        if (run.status === 0) return true;
        await sleep(500);
    }
    return check(name, ...checks);
}

// Window pixels at 1280 x 720, as the window tests click them.
async function click(page, x, y) {
    await page.mouse.click(x, y);
    await sleep(150);
}

async function finger(cdp, type, points) {
    await cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points.map(([x, y, id]) => ({ x, y, id })) });
}

async function tap(cdp, x, y) {
    await finger(cdp, 'touchStart', [[x, y, 1]]);
    await sleep(120);
    await finger(cdp, 'touchEnd', []);
}

// The game's run time (seconds of its clock, which a slow frame does not fully advance): a drive
// scripted in it covers the same ground at any frame rate.
const runTime = (page) => page.evaluate('Module.runTime || 0');

async function waitRunTime(page, seconds) {
    const until = (await runTime(page)) + seconds;
    while ((await runTime(page)) < until) await sleep(10);
}

async function hold(page, key, seconds) {
    await page.keyboard.down(key);
    await waitRunTime(page, seconds);
    await page.keyboard.up(key);
}

const mainPage = ['varied', ['colour', 55, 345, 120, 475, '29853d'], ['marks', 560, 110, 1360, 200]];
const moneyRegion = [1500, 10, 1800, 90];

// Installed in the page before its scripts run: a stand-in gamepad behind the browser's gamepad
// API, the peak of what the game's sound sends out (SDL's audio is a script processor), and
// WebGL's error flag read after every frame while asked to.
function probes() {
    const pad = { connected: false, axes: [0, 0, 0, 0], buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })) };
    const snapshot = () => ({ id: 'Haulage test pad', index: 0, connected: true, mapping: 'standard', timestamp: performance.now(),
        axes: pad.axes.slice(), buttons: pad.buttons.map((b) => ({ ...b })) });
    Object.defineProperty(Navigator.prototype, 'getGamepads', { configurable: true,
        value: () => [pad.connected ? snapshot() : null, null, null, null] });
    window.haulagePad = {
        connect() {
            pad.connected = true;
            const event = new Event('gamepadconnected');
            Object.defineProperty(event, 'gamepad', { value: snapshot() });
            window.dispatchEvent(event);
        },
        set(axes, buttons) {
            pad.axes = axes.slice();
            pad.buttons.forEach((b, i) => { b.pressed = b.touched = !!buttons[i]; b.value = buttons[i] ? 1 : 0; });
        },
    };

    // Headless Chromium lets any page sound at once, whatever its autoplay policy: each new context
    // is held suspended here as a browser that waits for a gesture holds it.
    const sound = { peak: 0, contexts: [] };
    window.haulageSound = sound;
    const Context = window.AudioContext;
    window.AudioContext = class extends Context {
        constructor(...args) {
            super(...args);
            sound.contexts.push(this);
            this.suspend();
        }
    };
    const handlerSetter = Object.getOwnPropertyDescriptor(ScriptProcessorNode.prototype, 'onaudioprocess').set;
    const createProcessor = Context.prototype.createScriptProcessor;
    Context.prototype.createScriptProcessor = function (...args) {
        const node = createProcessor.apply(this, args);
        let handler = null;
        Object.defineProperty(node, 'onaudioprocess', { configurable: true, get: () => handler, set(h) {
            handler = h;
            handlerSetter.call(node, h && function (e) {
                h.call(this, e);
                for (let c = 0; c < e.outputBuffer.numberOfChannels; ++c)
                    for (const v of e.outputBuffer.getChannelData(c)) sound.peak = Math.max(sound.peak, Math.abs(v));
            });
        } });
        return node;
    };

    const gl = { watch: false, errors: [], context: null };
    window.haulageGl = gl;
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        const context = getContext.call(this, kind, ...rest);
        if (context && kind === 'webgl2') gl.context = context;
        return context;
    };
    const frame = window.requestAnimationFrame;
    window.requestAnimationFrame = (callback) => frame.call(window, (t) => {
        callback(t);
        if (!gl.watch || !gl.context) return;
        const error = gl.context.getError();
        if (error) gl.errors.push(error);
    });
}

async function openGame(browser, address, name, withProbes = false) {
    const page = await browser.newPage();
    if (withProbes) await page.evaluateOnNewDocument(probes);
    await page.setViewport({ width: 1280, height: 720, hasTouch: true });
    page.on('pageerror', (e) => console.error(`page error: ${e.message}`));
    page.on('console', (m) => { if (m.type() === 'error' || m.type() === 'warn') console.error(`page: ${m.text()}`); });
    await page.goto(address);
    await page.waitForFunction('window.haulageFirstFrameAt !== undefined', { timeout: 60000 });
    return page;
}

// From the garage's main page through the showroom to the off-road levels.
async function walkToLevels(page, shown = 'showroom') {
    await click(page, 160, 273);
    // The house ad that greets the showroom lets itself be closed after its countdown.
    await waitRunTime(page, 5.5);
    await click(page, 1013, 133);
    if (!(await waitFor(page, shown, 20, 'varied', ['not', 55, 345, 120, 475, '29853d'],
        ['colour', 1500, 880, 1560, 990, '29853d']))) throw new Error(`the showroom never showed (${shown})`);
    for (const [x, y] of [[1120, 620], [1120, 620], [227, 533], [1120, 653], [380, 367]]) {
        await click(page, x, y);
        await waitRunTime(page, 0.5);
    }
}

function compare(...args) {
    const run = spawnSync('python3', [join(here, 'compare_screenshots.py'), ...args.flat(Infinity).map(String)], { encoding: 'utf8' });
    process.stdout.write(run.stdout);
    process.stderr.write(run.stderr);
    return run.status === 0;
}

function expectThat(ok, what) {
    if (ok) return;
    console.error(`FAIL: ${what}`);
    failures.push(what);
}

const levelShown = ['varied', ['sky', 300, 0, 390, 30, '85b3eb'], ['colour', 50, 50, 80, 170, '245799']];

// The settings page's buttons, window pixels at 1280 x 720: Sound On and Off, Graphics' three.
const settings = { open: [160, 390], soundOn: [633, 203], soundOff: [860, 203], normal: [860, 523], awesome: [1087, 523], back: [100, 660] };

async function chooseSettings(page, ...buttons) {
    await click(page, ...settings.open);
    await waitRunTime(page, 0.5);
    for (const button of buttons) {
        await click(page, ...button);
        await waitRunTime(page, 0.3);
    }
    await click(page, ...settings.back);
    await waitRunTime(page, 0.5);
}

// Through the showroom into off-road level 1, its tutorial tapped away.
async function playLevel(page, cdp, shown) {
    await walkToLevels(page, `showroom_${shown}`);
    await click(page, 160, 273);
    await waitRunTime(page, 11);
    await tap(cdp, 200, 230);
    await waitRunTime(page, 1);
    return waitFor(page, shown, 30, levelShown);
}

const soundPeak = (page) => page.evaluate('haulageSound.peak');
const soundState = (page) => page.evaluate('haulageSound.contexts.map((c) => c.state).join(",")');
const canvasSize = (page) => page.evaluate('[document.getElementById("canvas").width, document.getElementById("canvas").height]');

// Needs a browser of its own: the probes go into every page it opens.
async function extraWalk(browser, address) {
    let page = await openGame(browser, address, 'extras', true);
    let cdp = await page.createCDPSession();
    if (!(await waitFor(page, 'extras_menu', 40, mainPage))) throw new Error('the garage never showed (extras)');
    // No gesture yet: the browser holds the sound back.
    const before = await soundState(page);
    expectThat(before !== '' && !before.includes('running'), `the sound runs before any gesture (${before})`);
    await click(page, 1100, 500);
    await waitRunTime(page, 1);
    const after = await soundState(page);
    expectThat(after.includes('running'), `the first click did not start the sound (${after})`);

    // Sound off and quality 2 (Normal): shadows on the level, nothing heard.
    await chooseSettings(page, settings.soundOff, settings.normal);
    await page.evaluate('haulageSound.peak = 0');
    if (!(await playLevel(page, cdp, 'level_q2'))) throw new Error('the level never showed at quality 2');
    check('level_q2', levelShown, ['darker', join(outDir, 'level.png'), 0, 540, 1920, 1080, 1]);
    // The pad's right trigger and its stick to the right: the rig drives off, the view moves.
    await page.evaluate('haulagePad.connect()');
    await waitRunTime(page, 0.5);
    await page.evaluate('haulagePad.set([0.4, 0, 0, 0], {7: true})');
    await waitRunTime(page, 2);
    await page.evaluate('haulagePad.set([0, 0, 0, 0], {})');
    await shot(page, 'pad_drive');
    expectThat(compare('differ', join(outDir, 'level_q2.png'), join(outDir, 'pad_drive.png'), 0, 540, 1920, 1080, 10),
        'the gamepad did not drive the rig');
    const silentPeak = await soundPeak(page);
    expectThat(silentPeak === 0, `the sound was heard with the Sound setting off (peak ${silentPeak})`);
    await page.close();

    // The same profile again: sound on and quality 4 (Awesome), its smoothing pass with no GL error.
    page = await openGame(browser, address, 'extras_again', true);
    cdp = await page.createCDPSession();
    if (!(await waitFor(page, 'extras_menu_again', 40, mainPage))) throw new Error('the garage never showed (extras again)');
    await chooseSettings(page, settings.soundOn, settings.awesome);
    await page.evaluate('haulageGl.context.getError(); haulageGl.watch = true; haulageSound.peak = 0');
    if (!(await playLevel(page, cdp, 'level_q4'))) throw new Error('the level never showed at quality 4');
    check('level_q4', levelShown, ['darker', join(outDir, 'level.png'), 0, 540, 1920, 1080, 1]);
    const glErrors = await page.evaluate('haulageGl.errors');
    expectThat(glErrors.length === 0, `WebGL errors at quality 4: ${glErrors.slice(0, 5).join(', ')}`);
    const heardPeak = await soundPeak(page);
    expectThat(heardPeak > 0.001, `nothing was heard with the Sound setting on (peak ${heardPeak})`);

    // A larger window: the canvas follows and the interface keeps its layout, scaled.
    await page.setViewport({ width: 1920, height: 1080, hasTouch: true });
    await waitRunTime(page, 1);
    await shot(page, 'resized');
    check('resized', levelShown);
    let size = await canvasSize(page);
    expectThat(size[0] === 1920 && size[1] === 1080, `the canvas did not follow the page to 1920 x 1080 (${size})`);
    // A phone turned upright: the interface scales by the width's factor alone, so the pause
    // button in the corner is as wide as it is tall (the checks' own scaling is per axis).
    const [w, h] = [720, 1280];
    await page.setViewport({ width: w, height: h, hasTouch: true });
    await waitRunTime(page, 1);
    await shot(page, 'portrait');
    const y = (ref) => Math.round(ref * (w / 1920) * (1080 / h));
    check('portrait', 'varied', ['colour', 50, y(50), 80, y(170), '245799'], ['not', 50, y(250), 80, y(370), '245799']);
    size = await canvasSize(page);
    expectThat(size[0] === w && size[1] === h, `the canvas did not follow the page to ${w} x ${h} (${size})`);
    await page.close();
}

// Headless Chromium on SwiftShader with a profile of its own, removed with the browser.
async function launch(...extraArgs) {
    const profile = mkdtempSync(join(tmpdir(), 'haulage-web-'));
    const browser = await puppeteer.launch({
        executablePath: browserPath,
        headless: true,
        userDataDir: profile,
        args: ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox',
            '--window-size=1280,720', ...extraArgs],
    });
    return { browser, close: async () => { await browser.close(); rmSync(profile, { recursive: true, force: true }); } };
}

const { server, address } = await serve();
const first = await launch('--autoplay-policy=no-user-gesture-required');
const browser = first.browser;
try {
    let page = await openGame(browser, address, 'first');
    const cdp = await page.createCDPSession();
    await shot(page, 'splash');
    check('splash', 'varied');
    if (!(await waitFor(page, 'menu', 40, mainPage))) throw new Error('the garage never showed');
    await walkToLevels(page);
    await shot(page, 'levels');
    // Level 2 still wears its lock (its gold top, in reference pixels of 1920 x 1080).
    check('levels', 'varied', ['colour', 479, 359, 496, 361, 'fdd045']);
    await click(page, 160, 273);
    // The tutorial card is up once the level has loaded; a finger taps it away.
    await waitRunTime(page, 11);
    await tap(cdp, 200, 230);
    if (!(await waitFor(page, 'level', 30, 'varied', ['colour', 300, 0, 390, 30, '85b3eb'],
        ['colour', 50, 50, 80, 170, '245799']))) throw new Error('the level never showed');
    // Back under the trailer, ahead with a finger on the throttle, brake to a stop in the zone.
    await waitRunTime(page, 0.5);
    await hold(page, 'ArrowDown', 2.5);
    await waitRunTime(page, 0.5);
    await finger(cdp, 'touchStart', [[1180, 607, 2]]);
    await waitRunTime(page, 4);
    await finger(cdp, 'touchEnd', []);
    await waitRunTime(page, 9.1);
    await hold(page, 'ArrowDown', 1);
    if (!(await waitFor(page, 'complete', 30, 'varied', ['colour', 580, 200, 700, 300, '20252e'],
        ['colour', 780, 450, 850, 550, '29853d'], ['not', 780, 370, 850, 420, '29853d'])))
        console.error('FAIL: the level was not completed');
    await sleep(1500);
    await page.close();

    // The same profile again, as a player coming back: the money won and the level opened are kept.
    page = await openGame(browser, address, 'again');
    if (!(await waitFor(page, 'menu_again', 40, mainPage))) throw new Error('the garage never showed again');
    const moneyKept = spawnSync('python3', [join(here, 'compare_screenshots.py'), 'differ', join(outDir, 'menu.png'),
        join(outDir, 'menu_again.png'), ...moneyRegion.map(String), '2'], { encoding: 'utf8' });
    process.stdout.write(moneyKept.stdout);
    if (moneyKept.status !== 0) failures.push('menu_again (money)');
    await walkToLevels(page, 'showroom_again');
    await shot(page, 'levels_again');
    // Level 2 open, level 3 still locked.
    check('levels_again', 'varied', ['not', 479, 359, 496, 361, 'fdd045'], ['colour', 678, 359, 696, 361, 'fdd045']);
} catch (e) {
    failures.push(e.message);
} finally {
    await first.close();
}
const probed = await launch();
try {
    await extraWalk(probed.browser, address);
} catch (e) {
    failures.push(e.message);
} finally {
    await probed.close();
    server.kill();
}
if (failures.length) {
    console.error(`FAIL: ${failures.join('; ')} (screenshots in ${outDir})`);
    process.exit(1);
}
console.log(`web: the walk passed; screenshots in ${outDir}`);
