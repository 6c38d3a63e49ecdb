// The text console: Write, Print and Input draw on the front buffer at the console cursor,
// which scrolls the buffer up when it passes the bottom; Locate moves the cursor.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "basic/StringArgument.h"
#include "basic/Strings.h"
#include "graphics/Font.h"
#include "graphics/GraphicsState.h"
#include "graphics/KeyRepeat.h"
#include "host/Registrar.h"
#include "host/VxEx.h"
#include "platform/AppWindow.h"
#include "sys/Clock.h"

namespace vexil::graphics {
namespace {

constexpr uint32_t kBlinkPeriod = 320;
constexpr int kPollMilliseconds = 20;

enum Code : int {
    kEnding = 0,
    kHome = 1,
    kEnd = 2,
    kDelete = 4,
    kBackspace = 8,
    kEnter = 13,
    kEscape = 27,
    kRight = 30,
    kLeft = 31,
};

AppWindow& window() { return *AppWindow::current(); }

int clampToInt(int64_t value) { return int(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

// One console operation: opens graphics when none were set, then works on the whole front
// buffer (origin and handle 0, full viewport) with the cursor scrolled back onto it. Leaving
// puts the buffer's origin, handle, viewport and colour back.
class ConsoleScope {
public:
    ConsoleScope() : state_(graphicsState()) {
        if (!state_.graphicsSet) openGraphics(400, 300, 0, 2);
        if (!state_.display) runtimeError("Unable to set graphics mode");
        GraphicsDriver& display = *state_.display;
        if (!state_.font) state_.font = &display.defaultFont();
        front_ = &display.front();
        front_->lock();
        origin_ = front_->origin();
        handle_ = front_->handle();
        viewport_ = front_->viewport();
        front_->setOrigin(0, 0);
        front_->setHandle(0, 0);
        front_->resetViewport();
        if (display.frontHandle() != state_.currentBuffer) {
            front_->setFont(state_.font);
            front_->setColor(state_.color);
        }
        scroll();
    }
    ~ConsoleScope() {
        front_->setViewport(viewport_.left, viewport_.top, viewport_.right - viewport_.left,
                            viewport_.bottom - viewport_.top);
        front_->setHandle(handle_.x, handle_.y);
        front_->setOrigin(origin_.x, origin_.y);
        if (state_.display->frontHandle() == state_.currentBuffer) front_->setColor(state_.color);
        front_->unlock();
    }
    ConsoleScope(const ConsoleScope&) = delete;
    ConsoleScope& operator=(const ConsoleScope&) = delete;

    Canvas& front() { return *front_; }
    Font& font() { return *state_.font; }

private:
    // Moves the cursor up onto the buffer by its overflow, the picture with it; the rows it
    // uncovers get the clear colour.
    void scroll() {
        Canvas& front = *front_;
        const int64_t over = int64_t(state_.cursorY) + font().height() - front.height();
        if (over <= 0) return;
        state_.cursorY = front.height() - font().height();
        const int rows = int(std::min<int64_t>(over, front.height()));
        front.blit(0, 0, front, 0, rows, front.width(), front.height() - rows, true);
        front.setColor(state_.clearColor);
        front.rect(0, front.height() - rows, front.width(), rows, true);
        front.setColor(state_.color);
    }

    GraphicsState& state_;
    Canvas* front_ = nullptr;
    Point origin_, handle_;
    Rect viewport_;
};

// The line editor of Input, on the front buffer at the cursor, with the line buffer keeping
// the row's background (top band) and composing the redrawn line (bottom band).
class LineEditor {
public:
    LineEditor(Canvas& front, Canvas& line, Font& font)
        : state_(graphicsState()), front_(front), line_(line), font_(font), x_(state_.cursorX), y_(state_.cursorY) {}

    // The entered text; empty when the program is ending. Enter redraws the line once more, so
    // the caret does not stay behind on the buffer.
    std::string run() {
        for (;;) {
            const int code = nextCode();
            if (code == kEnding) return {};
            edit(code);
            redraw();
            if (code == kEnter) return text_;
        }
    }

private:
    void edit(int code) {
        switch (code) {
            case kEnter: break;
            case kEscape:
                text_.clear();
                caret_ = 0;
                break;
            case kBackspace:
                if (caret_ > 0) text_.erase(--caret_, 1);
                break;
            case kDelete:
                if (caret_ < text_.size()) text_.erase(caret_, 1);
                break;
            case kHome: caret_ = 0; break;
            case kEnd: caret_ = text_.size(); break;
            case kLeft:
                if (caret_ > 0) --caret_;
                break;
            case kRight:
                if (caret_ < text_.size()) ++caret_;
                break;
            default:
                if (font_.hasGlyph(code)) text_.insert(caret_++, 1, char(code));
        }
    }

    // Blinks the caret until a key comes (or repeats); 0 once the program must end.
    int nextCode() {
        InputDriver* input = window().input();
        const uint32_t start = sys::milliseconds();
        int64_t shownPhase = -1;
        for (;;) {
            const uint32_t now = sys::milliseconds();
            const uint32_t phase = (now - start) / kBlinkPeriod;
            if (phase != shownPhase) {
                drawCaret(phase % 2 == 0);
                shownPhase = phase;
            }
            if (!window().idle()) return kEnding;
            const QueuedKey key = input ? input->nextKey() : QueuedKey{};
            if (key.code != 0 && key.character != 0) {
                repeat_.press(key.code, key.character, now);
                return key.character;
            }
            const bool held = repeat_.code() != 0 && input && input->keyHeld(repeat_.code());
            if (int character = repeat_.repeat(held, now)) return character;
            window().delay(kPollMilliseconds);
        }
    }

    // The block caret in the clear colour's inverse with its character in the clear colour, or
    // the cell's background with the character in the colour.
    void drawCaret(bool block) {
        const int x = clampToInt(int64_t(x_) + font_.stringWidth(std::string_view(text_).substr(0, caret_)));
        const std::string_view under = std::string_view(text_).substr(caret_, caret_ < text_.size() ? 1 : 0);
        const int width = font_.advance(under.empty() ? 'X' : uint8_t(under[0]));
        if (block) {
            front_.setColor(state_.clearColor ^ 0xFFFFFF);
            front_.rect(x, y_, width, font_.height(), true);
            front_.setColor(state_.clearColor);
        } else {
            front_.blit(x, y_, line_, x, 0, width, font_.height(), true);
        }
        drawText(front_, x, y_, under);
        front_.setColor(state_.color);
    }

    // Composes the line on its background in the line buffer, then copies it over in one blit.
    void redraw() {
        const int height = font_.height(), width = front_.width();
        line_.blit(0, height, line_, 0, 0, width, height, true);
        drawText(line_, x_, height, text_);
        front_.blit(0, y_, line_, 0, height, width, height, true);
    }

    GraphicsState& state_;
    Canvas& front_;
    Canvas& line_;
    Font& font_;
    const int x_, y_;
    std::string text_;
    size_t caret_ = 0;
    KeyRepeat repeat_;
};

// A line buffer of at least the front buffer's width and two font heights, or null.
Canvas* lineBufferFor(const Canvas& front, const Font& font) {
    std::unique_ptr<Canvas>& line = graphicsState().lineBuffer;
    if (!line || line->width() < front.width() || line->height() < 2 * font.height()) {
        line.reset();
        line = Canvas::create(front.width(), 2 * font.height(), front.format());
    }
    return line.get();
}

void Write(vxStr* string) {
    StringArgument text(string);
    {
        ConsoleScope console;
        GraphicsState& state = graphicsState();
        drawText(console.front(), state.cursorX, state.cursorY, text.text());
        state.cursorX = clampToInt(int64_t(state.cursorX) + console.font().stringWidth(text.text()));
    }
    pumpOrEnd();
}

void Print(vxStr* string) {
    StringArgument text(string);
    {
        ConsoleScope console;
        GraphicsState& state = graphicsState();
        drawText(console.front(), state.cursorX, state.cursorY, text.text());
        state.cursorX = 0;
        state.cursorY += console.font().height();
    }
    pumpOrEnd();
}

vxStr* Input(vxStr* promptString) {
    StringArgument prompt(promptString);
    std::string entered;
    {
        ConsoleScope console;
        GraphicsState& state = graphicsState();
        Canvas& front = console.front();
        Font& font = console.font();
        Canvas* line = lineBufferFor(front, font);
        if (line) {
            drawText(front, state.cursorX, state.cursorY, prompt.text());
            state.cursorX = clampToInt(int64_t(state.cursorX) + font.stringWidth(prompt.text()));
            line->setFont(&font);
            line->setColor(state.color);
            line->blit(0, 0, front, 0, state.cursorY, front.width(), font.height(), true);
            entered = LineEditor(front, *line, font).run();
            state.cursorX = 0;
            state.cursorY += font.height();
        }
    }
    pumpOrEnd();
    return strings::create(entered);
}

void Locate(int32_t x, int32_t y) {
    GraphicsState& state = graphicsState();
    if (!state.display) runtimeError("Unable to set graphics mode");
    const Canvas& front = state.display->front();
    state.cursorX = std::clamp(x, 0, front.width());
    state.cursorY = std::clamp(y, 0, front.height());
}

}  // namespace

void linkConsoleCommands(Registrar& r) {
    r.function<&Write>("Write$string");
    r.function<&Print>("Print$string=\"\"");
    r.function<&Input>("$Input$prompt=\"\"");
    r.function<&Locate>("Locate%x%y");
}

}  // namespace vexil::graphics
