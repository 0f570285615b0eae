// The web build in a real browser: Debian's Chromium, headless, WebGL 2 on SwiftShader, driven through
// the DevTools protocol. One walk as a player makes it: the page loads and shows the splash, then the
// garage; Play, the showroom (its house ad closed), truck, trailer, cargo, mode and off-road level 1;
// the tutorial tapped away with a finger; the rig backed under its trailer with the keyboard, driven
// ahead with a finger on the throttle, braked to a stop in the green zone with the keyboard; the
// level-complete panel. Then the page is loaded again in the same browser profile: the money won and
// the level opened are still there. Every screenshot is checked as the window tests check theirs
// (tests/check_screenshot.py) and kept in OUT_DIR for a person to look at.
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

async function openGame(browser, address, name) {
    const page = await browser.newPage();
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

const { server, address } = await serve();
const profile = mkdtempSync(join(tmpdir(), 'haulage-web-'));
const browser = await puppeteer.launch({
    executablePath: browserPath,
    headless: true,
    userDataDir: profile,
    args: ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox',
        '--window-size=1280,720', '--autoplay-policy=no-user-gesture-required'],
});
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
    await browser.close();
    server.kill();
    rmSync(profile, { recursive: true, force: true });
}
if (failures.length) {
    console.error(`FAIL: ${failures.join('; ')} (screenshots in ${outDir})`);
    process.exit(1);
}
console.log(`web: the walk passed; screenshots in ${outDir}`);
