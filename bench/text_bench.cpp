// The interface text's costs on the CPU: laying a long translation out in its rect (shaping, line
// breaks, shrinking), a frame's glyph lookups once the glyphs are drawn, and drawing a glyph at a
// size for the first time. Each run fails loudly when it did not do the work its name says.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/font_face.h"
#include "engine/ui/font_locator.h"
#include "engine/ui/glyph_sheet.h"
#include "engine/ui/text_layout.h"

namespace {

// The driving scene's longest text, in Russian, in the tutorial card's rect.
const std::string kTutorial =
    "Сдайте назад под прицеп, чтобы сцепить его, затем остановите грузовик в зелёной зоне. Конусы, "
    "вода и обрывы завершают заезд.";

const engine::FontFace& Face() {
    static const std::unique_ptr<engine::FontFace> face = engine::FontLocator::Load();
    return *face;
}

void BM_LayLongTranslationInItsRect(benchmark::State& state) {
    engine::TextLayout layout;
    for (auto _ : state) {
        layout.Lay(Face(), kTutorial, 30, 18, 480, 165);
        benchmark::DoNotOptimize(layout.Lines().data());
    }
    if (layout.Lines().size() < 3) state.SkipWithError("the tutorial was not broken into lines");
}
BENCHMARK(BM_LayLongTranslationInItsRect);

// What a frame does for each glyph it draws once the sheet holds them: nothing is drawn anew.
void BM_WarmGlyphLookups(benchmark::State& state) {
    engine::GlyphSheet sheet(Face());
    std::vector<engine::FontFace::Glyph> glyphs;
    Face().Shape(kTutorial, glyphs);
    for (const auto& g : glyphs)
        (void)sheet.Get(g.Index, 20);
    (void)sheet.TakeDrawn();
    for (auto _ : state)
        for (const auto& g : glyphs)
            benchmark::DoNotOptimize(sheet.Get(g.Index, 20).X);
    state.SetItemsProcessed(state.iterations() * static_cast<long>(glyphs.size()));
    if (!sheet.TakeDrawn().empty()) state.SkipWithError("a glyph already drawn was drawn again");
}
BENCHMARK(BM_WarmGlyphLookups);

// A glyph drawn at a size it was not drawn at before (a new text size, or a screen resized).
void BM_DrawGlyphAtANewSize(benchmark::State& state) {
    std::vector<engine::FontFace::Glyph> glyphs;
    Face().Shape("Ж", glyphs);
    int drawn = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::GlyphSheet sheet(Face());
        state.ResumeTiming();
        for (int size = 20; size < 60; ++size)
            drawn += sheet.Get(glyphs.front().Index, size).W > 0 ? 1 : 0;
    }
    state.SetItemsProcessed(drawn);
    if (drawn == 0) state.SkipWithError("no glyph was drawn");
}
BENCHMARK(BM_DrawGlyphAtANewSize);

}  // namespace
