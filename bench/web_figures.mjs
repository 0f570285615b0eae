// The web build's figures (a benchmark, not a test): the download's size gzipped, the time from
// opening the page to its first frame in headless Chromium, and the frames per second driving
// off-road level 1 at quality 0 on SwiftShader. It fails loudly when the page does not reach the
// level or draws no frames while driving.
// usage: node bench/web_figures.mjs WEB_BUILD_DIR    (after scripts/web and scripts/setup)
import { spawn, spawnSync } from 'node:child_process';
import { readdirSync, readFileSync, mkdtempSync, rmSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { createRequire } from 'node:module';

const here = dirname(fileURLToPath(import.meta.url));
const puppeteer = createRequire(join(here, '..', 'tests', 'web', 'package.json'))('puppeteer-core');
const buildDir = process.argv[2] || 'build/web';
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

let gzipped = 0;
for (const name of readdirSync(buildDir)) gzipped += gzipSync(readFileSync(join(buildDir, name)), { level: 9 }).length;
console.log(`web figures: download ${(gzipped / 1e6).toFixed(2)} MB gzipped`);

const server = spawn('python3', [join(here, '..', 'web', 'serve.py'), buildDir, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
const address = await new Promise((resolve) => {
    let text = '';
    server.stdout.on('data', (chunk) => {
        text += chunk;
        const m = /http:\/\/127\.0\.0\.1:\d+\//.exec(text);
        if (m) resolve(m[0]);
    });
});
const profile = mkdtempSync(join(tmpdir(), 'haulage-web-figures-'));
const browser = await puppeteer.launch({ executablePath: process.env.HAULAGE_CHROMIUM || '/usr/bin/chromium',
    headless: true, userDataDir: profile,
    args: ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox', '--window-size=1280,720'] });
let status = 0;
try {
    const page = await browser.newPage();
    await page.setViewport({ width: 1280, height: 720 });
    await page.goto(address);
    await page.waitForFunction('window.haulageFirstFrameAt !== undefined', { timeout: 60000 });
    console.log(`web figures: first frame ${(await page.evaluate('window.haulageFirstFrameAt') / 1000).toFixed(2)} s after the page was opened`);
    const runTime = () => page.evaluate('Module.runTime || 0');
    const waitRunTime = async (s) => { const until = (await runTime()) + s; while ((await runTime()) < until) await sleep(10); };
    await waitRunTime(8);
    // A fresh profile has no quality stored: the level draws at quality 0. Play through the showroom
    // to off-road level 1, and the tutorial tapped away.
    const clicks = [[160, 273, 5.5], [1013, 133, 0.5], [1120, 620, 0.5], [1120, 620, 0.5], [227, 533, 0.5],
        [1120, 653, 0.5], [380, 367, 0.5], [160, 273, 11], [200, 230, 1]];
    for (const [x, y, after] of clicks) {
        await page.mouse.click(x, y);
        await waitRunTime(after);
    }
    const shot = join(profile, 'level.png');
    await page.screenshot({ path: shot });
    const seen = spawnSync('python3', [join(here, '..', 'tests', 'check_screenshot.py'), shot, 'varied',
        'colour', '300', '0', '390', '30', '85b3eb', 'colour', '50', '50', '80', '170', '245799'], { encoding: 'utf8' });
    if (seen.status !== 0) throw new Error(`the level is not on the screen: ${seen.stdout}${seen.stderr}`);
    await page.keyboard.down('ArrowUp');
    const frames = await page.evaluate(() => new Promise((done) => {
        let count = 0;
        const started = performance.now();
        const tick = () => {
            count += 1;
            if (performance.now() - started < 10000) requestAnimationFrame(tick);
            else done(count / ((performance.now() - started) / 1000));
        };
        requestAnimationFrame(tick);
    }));
    await page.keyboard.up('ArrowUp');
    if (!(frames > 0)) throw new Error('no frames were drawn while driving');
    console.log(`web figures: ${frames.toFixed(1)} frames per second driving off-road level 1 (SwiftShader)`);
} catch (e) {
    console.error(`web figures: FAILED: ${e.message}`);
    status = 1;
} finally {
    await browser.close();
    server.kill();
    rmSync(profile, { recursive: true, force: true });
}
process.exit(status);
