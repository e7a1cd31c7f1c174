#include "platform/host/window.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <chrono>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/host/keys.h"

namespace platform::host {

namespace {

// Playback starts once this much is queued (50 ms), so that short gaps in emulation do
// not click.
constexpr size_t kStartSamples = 2205;
// The audio device is fed from this many samples ahead at most (about 0.15 s); beyond it
// the oldest are dropped down to the start level, so the sound never drifts behind the
// picture and the notes keep sounding when the program plays them.
constexpr size_t kMaxQueuedSamples = 6615;
// The window as it opens: every mode fits at least twice its size.
constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 960;
// A program waiting for input lets the window sleep this long at most between looks at
// the clock.
constexpr int kLongestIdleSleepMs = 500;
// The timer tick's vector and the user tick's that the BIOS calls from it.
constexpr uint8_t kTickVector = 0x08;
constexpr uint8_t kUserTickVector = 0x1C;

// The largest 4:3 rectangle that fits in `out_w` x `out_h`, centred.
SDL_Rect FourByThree(int out_w, int out_h) {
  int w = out_w;
  int h = out_w * 3 / 4;
  if (h > out_h) {
    h = out_h;
    w = out_h * 4 / 3;
  }
  return SDL_Rect{(out_w - w) / 2, (out_h - h) / 2, w, h};
}

}  // namespace

struct Window::Impl {
  Machine& machine;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  int texture_w = 0;
  int texture_h = 0;
  // The picture enlarged by whole numbers (sharp), which is then smoothed to the size of
  // the window; absent where the renderer cannot draw into a texture.
  SDL_Texture* sharp = nullptr;
  int sharp_w = 0;
  int sharp_h = 0;
  uint64_t shown_changes = ~0ull;
  bool dirty = true;
  bool fullscreen = false;
  // Where the picture was last shown, in output pixels: the mouse is mapped through it.
  SDL_Rect shown{0, 0, 0, 0};
  // When the events were last taken: a mouse driver call looks again after a millisecond.
  std::chrono::steady_clock::time_point last_look = std::chrono::steady_clock::now();
  int cursor_shown = -1;
  // Whether Ctrl or Alt was held at the last key press: its text input, which follows
  // it, is then not typed. Taken from the press itself, since the modifier may be let go
  // before the events are read.
  bool text_after_ctrl_or_alt = false;
  std::chrono::steady_clock::time_point wall_start = std::chrono::steady_clock::now();
  uint64_t emulated_start_us = 0;
  std::vector<uint32_t> argb;

  SDL_AudioDeviceID audio = 0;
  std::mutex audio_mutex;
  std::deque<int16_t> queued;
  bool playing = false;
  // At the end of the program: play out what is queued, however little.
  bool draining = false;
  // While the clock catches up with the wall after a rest: the retraces it passes show
  // what changed, without pacing or taking input each.
  bool catching_up = false;
  // The timer's vectors as the platform set them: a program's handler in their place may
  // draw or sound at a tick, which is then no longer quiet.
  FarPointer tick_vector;
  FarPointer user_tick_vector;

  explicit Impl(Machine& m) : machine(m) {}

  static void AudioCallback(void* self, Uint8* stream, int len) {
    auto* impl = static_cast<Impl*>(self);
    auto* out = reinterpret_cast<int16_t*>(stream);
    const size_t n = static_cast<size_t>(len) / 2;
    std::lock_guard<std::mutex> lock(impl->audio_mutex);
    if (!impl->playing && (impl->queued.size() >= kStartSamples || (impl->draining && !impl->queued.empty()))) {
      impl->playing = true;
    }
    for (size_t i = 0; i < n; ++i) {
      if (impl->playing && !impl->queued.empty()) {
        out[i] = impl->queued.front();
        impl->queued.pop_front();
      } else {
        out[i] = 0;
        impl->playing = false;
      }
    }
  }

  void Present() {
    const Frame f = machine.screen().Render();
    if (f.width != texture_w || f.height != texture_h) {
      if (texture != nullptr) SDL_DestroyTexture(texture);
      texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, f.width, f.height);
      SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
      texture_w = f.width;
      texture_h = f.height;
    }
    argb.resize(f.pixels.size());
    for (size_t i = 0; i < f.pixels.size(); ++i) argb[i] = 0xFF000000u | f.rgb[f.pixels[i]];
    SDL_UpdateTexture(texture, nullptr, argb.data(), f.width * 4);
    int out_w = 0;
    int out_h = 0;
    SDL_GetRendererOutputSize(renderer, &out_w, &out_h);
    // Every mode fills the window at 4:3. The picture is first enlarged by the largest
    // whole number that fits, each way, so that every pixel stays sharp and of one size,
    // and only then smoothed to the exact size: no row comes out taller than the next.
    const SDL_Rect dest = FourByThree(out_w, out_h);
    shown = dest;
    const int step_w = f.width * std::max(1, dest.w / std::max(1, f.width));
    const int step_h = f.height * std::max(1, dest.h / std::max(1, f.height));
    SDL_Texture* picture = texture;
    if (SDL_RenderTargetSupported(renderer) && (step_w != sharp_w || step_h != sharp_h)) {
      if (sharp != nullptr) SDL_DestroyTexture(sharp);
      sharp = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, step_w, step_h);
      if (sharp != nullptr) SDL_SetTextureScaleMode(sharp, SDL_ScaleModeLinear);
      sharp_w = step_w;
      sharp_h = step_h;
    }
    if (sharp != nullptr && SDL_SetRenderTarget(renderer, sharp) == 0) {
      SDL_RenderCopy(renderer, texture, nullptr, nullptr);
      SDL_SetRenderTarget(renderer, nullptr);
      picture = sharp;
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, picture, nullptr, &dest);
    SDL_RenderPresent(renderer);
    shown_changes = machine.screen().changes();
    dirty = false;
  }

  void PushKey(Key k) { machine.keyboard().Push(k); }

  void HandleKeyDown(const SDL_KeyboardEvent& e) {
    const SDL_Keycode sym = e.keysym.sym;
    const Uint16 mod = e.keysym.mod;
    const bool ctrl = (mod & KMOD_CTRL) != 0;
    const bool alt = (mod & KMOD_ALT) != 0;
    const bool shift = (mod & KMOD_SHIFT) != 0;
    text_after_ctrl_or_alt = ctrl || alt;
    if (alt && (sym == SDLK_RETURN || sym == SDLK_KP_ENTER)) {
      fullscreen = !fullscreen;
      SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
      dirty = true;
      return;
    }
    if (ctrl && (sym == SDLK_PAUSE || sym == SDLK_c || sym == SDLK_SCROLLLOCK)) {
      machine.keyboard().PushBreak();
      return;
    }
    auto named = [&](const char* name) {
      std::string n = name;
      if (ctrl) n = "Ctrl+" + n;
      else if (alt) n = "Alt+" + n;
      else if (shift) n = "Shift+" + n;
      if (auto k = KeyFromName(n)) {
        if (!k->silent) PushKey(k->key);
      } else if (auto plain = KeyFromName(name)) {
        PushKey(plain->key);
      }
    };
    switch (sym) {
      case SDLK_ESCAPE: named("Esc"); return;
      case SDLK_RETURN: case SDLK_KP_ENTER: named("Enter"); return;
      case SDLK_BACKSPACE: named("Backspace"); return;
      case SDLK_TAB: named("Tab"); return;
      case SDLK_UP: named("Up"); return;
      case SDLK_DOWN: named("Down"); return;
      case SDLK_LEFT: named("Left"); return;
      case SDLK_RIGHT: named("Right"); return;
      case SDLK_HOME: named("Home"); return;
      case SDLK_END: named("End"); return;
      case SDLK_PAGEUP: named("PgUp"); return;
      case SDLK_PAGEDOWN: named("PgDn"); return;
      case SDLK_INSERT: named("Ins"); return;
      case SDLK_DELETE: named("Del"); return;
      default: break;
    }
    // The keypad without Num Lock is the cursor block, as on the PC; with Num Lock its
    // digits come as text input.
    if ((mod & KMOD_NUM) == 0) {
      char label = 0;
      if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9) label = static_cast<char>('1' + (sym - SDLK_KP_1));
      if (sym == SDLK_KP_0) label = '0';
      if (sym == SDLK_KP_PERIOD) label = '.';
      if (const char* name = KeypadNavigationName(label)) {
        named(name);
        return;
      }
    }
    if (sym >= SDLK_F1 && sym <= SDLK_F12) {
      const std::string f = "F" + std::to_string(sym - SDLK_F1 + 1);
      named(f.c_str());
      return;
    }
    // Character keys with Ctrl or Alt; plain characters come as text input.
    if ((ctrl || alt) && sym < 128 && std::isgraph(static_cast<int>(sym))) {
      const char c[2] = {static_cast<char>(sym), 0};
      std::string n = std::string(ctrl ? "Ctrl+" : "Alt+") + c;
      if (auto k = KeyFromName(n); k && !k->silent) PushKey(k->key);
    }
  }

  void HandleText(const char* utf8) {
    // Printable ASCII is typed as it is; anything else has no key on the PC's layout here.
    for (const char* p = utf8; *p != 0; ++p) {
      const auto c = static_cast<uint8_t>(*p);
      if (c >= 32 && c < 127) PushKey(KeyForChar(c));
    }
  }

  // The host pointer at a point of the window (in the window's own units) moves the
  // mouse to that point of the picture; outside it, to the picture's edge.
  void MovePointer(int window_x, int window_y) {
    if (shown.w <= 0 || shown.h <= 0) return;
    int window_w = 0;
    int window_h = 0;
    int out_w = 0;
    int out_h = 0;
    SDL_GetWindowSize(window, &window_w, &window_h);
    SDL_GetRendererOutputSize(renderer, &out_w, &out_h);
    if (window_w <= 0 || window_h <= 0) return;
    // The centre of the output pixel under the pointer.
    const double out_x = (window_x + 0.5) * out_w / window_w;
    const double out_y = (window_y + 0.5) * out_h / window_h;
    machine.mouse().MoveToPicture((out_x - shown.x) / shown.w, (out_y - shown.y) / shown.h);
  }

  void SetButton(Uint8 sdl_button, bool down) {
    if (sdl_button == SDL_BUTTON_LEFT) machine.mouse().SetButton(MouseButton::kLeft, down);
    if (sdl_button == SDL_BUTTON_RIGHT) machine.mouse().SetButton(MouseButton::kRight, down);
  }

  // A program that uses the mouse and keeps the pointer hidden shows none over the
  // picture; while it shows it, the host's cursor stands for it.
  void ShowCursorAsTheDriver() {
    if (!machine.mouse().called()) return;
    const int want = machine.mouse().pointer_shown() ? SDL_ENABLE : SDL_DISABLE;
    if (want == cursor_shown) return;
    SDL_ShowCursor(want);
    cursor_shown = want;
  }

  // One event of the host: each kind of input to its own handler.
  void HandleEvent(const SDL_Event& e) {
    switch (e.type) {
      case SDL_QUIT:
        throw ProgramEnd{0, ""};
      case SDL_KEYDOWN:
        HandleKeyDown(e.key);
        break;
      case SDL_TEXTINPUT:
        if (!text_after_ctrl_or_alt) HandleText(e.text.text);
        break;
      case SDL_MOUSEMOTION:
        // The motion that SDL makes when the pointer enters the window or the window
        // gains focus carries no relative movement: it is none of the user's.
        if (e.motion.xrel != 0 || e.motion.yrel != 0) MovePointer(e.motion.x, e.motion.y);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        SetButton(e.button.button, e.type == SDL_MOUSEBUTTONDOWN);
        break;
      case SDL_WINDOWEVENT:
        // A button held when the window loses the focus is not held in it any more.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          machine.mouse().SetButton(MouseButton::kLeft, false);
          machine.mouse().SetButton(MouseButton::kRight, false);
        }
        dirty = true;
        break;
      default:
        break;
    }
  }

  void Pump() {
    last_look = std::chrono::steady_clock::now();
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
    ShowCursorAsTheDriver();
  }

  // The wall-clock moment at which the emulated clock reaches `emulated_us`, as paced.
  std::chrono::steady_clock::time_point WallTimeOf(uint64_t emulated_us) const {
    return wall_start + std::chrono::microseconds(static_cast<int64_t>(emulated_us - emulated_start_us));
  }

  // True when nothing waits to be shown or heard: the last picture is on the screen and
  // neither the speaker nor the sound card is sounding.
  bool AtRest() {
    const SoundCard* card = machine.sound_card();
    return !dirty && machine.screen().changes() == shown_changes && !machine.speaker().busy() &&
           (card == nullptr || !card->playing());
  }

  // The program waits for input and nothing is pending: while nothing waits to be shown
  // or heard, the window sleeps until the host brings an event or the clock reaches its
  // next event that can change the picture or the sound (or `deadline_us`), then brings
  // the clock up to the wall's time; the quiet events meanwhile (retraces, timer ticks)
  // pass without a wake each.
  void Rest(std::optional<uint64_t> deadline_us) {
    Pump();
    if (machine.keyboard().KeyWaiting() || machine.keyboard().break_pending() || !AtRest()) return;
    Clock& clock = machine.clock();
    const bool tick_hooked = machine.cpu().Vector(kTickVector) != tick_vector ||
                             machine.cpu().Vector(kUserTickVector) != user_tick_vector;
    std::optional<uint64_t> wake_us = tick_hooked ? clock.NextEventTime() : clock.NextShowingEventTime();
    if (deadline_us && (!wake_us || *deadline_us < *wake_us)) wake_us = deadline_us;
    auto wake = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLongestIdleSleepMs);
    if (wake_us) wake = std::min(wake, WallTimeOf(*wake_us));
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(wake - std::chrono::steady_clock::now());
    if (left.count() > 0) {
      SDL_Event e;
      if (SDL_WaitEventTimeout(&e, static_cast<int>(left.count())) == 1) HandleEvent(e);
      Pump();
    }
    // The emulated clock catches up with the wall, no further than the wake.
    const auto wall = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - wall_start);
    uint64_t now_us = emulated_start_us + static_cast<uint64_t>(std::max<int64_t>(0, wall.count()));
    if (wake_us) now_us = std::min(now_us, *wake_us);
    if (now_us > clock.now_us()) {
      catching_up = true;
      try {
        clock.AdvanceTo(now_us);
      } catch (...) {
        catching_up = false;
        throw;
      }
      catching_up = false;
    }
  }

  void Pace() {
    // Emulated time never runs ahead of the wall clock: sleep instead.
    const uint64_t emulated = machine.clock().now_us() - emulated_start_us;
    const auto wall = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - wall_start);
    const int64_t ahead = static_cast<int64_t>(emulated) - wall.count();
    if (ahead > 0) {
      std::this_thread::sleep_for(std::chrono::microseconds(ahead));
    } else if (ahead < -250000) {
      // Far behind (a slow stretch): start pacing afresh from here.
      wall_start = std::chrono::steady_clock::now();
      emulated_start_us = machine.clock().now_us();
    }
  }
};

Window::Window(Machine& machine, const std::string& title) : impl_(std::make_unique<Impl>(machine)) {
  // A window needs a display: an X or Wayland one, or the driver the user names. Without
  // one SDL would draw where nobody sees it.
  constexpr const char* kNoDisplay = "no display was found; --headless runs without one";
  const bool named_driver = std::getenv("SDL_VIDEODRIVER") != nullptr;
  if (!named_driver && std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
    throw std::runtime_error(kNoDisplay);
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) throw std::runtime_error(std::string(kNoDisplay) + " (" + SDL_GetError() + ")");
  const std::string driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
  if (!named_driver && (driver == "offscreen" || driver == "dummy")) {
    SDL_Quit();
    throw std::runtime_error(kNoDisplay);
  }
  SDL_InitSubSystem(SDL_INIT_AUDIO);
  // The window opens at its own size every time: nothing of an earlier run is kept.
  impl_->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWindowWidth,
                                   kWindowHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (impl_->window == nullptr) {
    SDL_Quit();
    throw std::runtime_error(std::string("cannot open a window (") + SDL_GetError() + "); --headless runs without one");
  }
  impl_->renderer = SDL_CreateRenderer(impl_->window, -1, 0);
  if (impl_->renderer == nullptr) impl_->renderer = SDL_CreateRenderer(impl_->window, -1, SDL_RENDERER_SOFTWARE);
  if (impl_->renderer == nullptr) {
    SDL_DestroyWindow(impl_->window);
    SDL_Quit();
    throw std::runtime_error(std::string("cannot draw in the window (") + SDL_GetError() +
                             "); --headless runs without one");
  }
  SDL_StartTextInput();

  SDL_AudioSpec want{};
  want.freq = static_cast<int>(Mixer::kRateHz);
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  want.callback = &Impl::AudioCallback;
  want.userdata = impl_.get();
  SDL_AudioSpec have{};
  impl_->audio = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (impl_->audio != 0) {
    SDL_PauseAudioDevice(impl_->audio, 0);
    machine.mixer().SetSink([impl = impl_.get()](std::span<const int16_t> samples) {
      std::lock_guard<std::mutex> lock(impl->audio_mutex);
      impl->queued.insert(impl->queued.end(), samples.begin(), samples.end());
      if (impl->queued.size() > kMaxQueuedSamples) {
        impl->queued.erase(impl->queued.begin(),
                           impl->queued.begin() + static_cast<std::ptrdiff_t>(impl->queued.size() - kStartSamples));
      }
    });
  } else {
    SDL_Log("no sound device: the program runs silent (%s)", SDL_GetError());
  }
  impl_->tick_vector = machine.cpu().Vector(kTickVector);
  impl_->user_tick_vector = machine.cpu().Vector(kUserTickVector);
  // Pacing starts now: the time taken to open the window and the sound device is not
  // emulation falling behind (catching up on it would flood the sound queue).
  impl_->wall_start = std::chrono::steady_clock::now();
  impl_->emulated_start_us = machine.clock().now_us();
}

Window::~Window() {
  impl_->machine.mixer().SetSink(nullptr);
  if (impl_->audio != 0) {
    // The last notes of the program are still queued behind the picture: let them sound
    // (at most a quarter of a second), then the device's own buffer.
    {
      std::lock_guard<std::mutex> lock(impl_->audio_mutex);
      impl_->draining = true;
    }
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::milliseconds(250);
    for (;;) {
      {
        std::lock_guard<std::mutex> lock(impl_->audio_mutex);
        if (impl_->queued.empty()) break;
      }
      if (std::chrono::steady_clock::now() > give_up) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    SDL_CloseAudioDevice(impl_->audio);
  }
  if (impl_->sharp != nullptr) SDL_DestroyTexture(impl_->sharp);
  if (impl_->texture != nullptr) SDL_DestroyTexture(impl_->texture);
  SDL_DestroyRenderer(impl_->renderer);
  SDL_DestroyWindow(impl_->window);
  SDL_Quit();
}

void Window::OnRetrace() {
  if (!impl_->catching_up) impl_->Pump();
  if (impl_->machine.screen().changes() != impl_->shown_changes || impl_->dirty) impl_->Present();
  if (!impl_->catching_up) impl_->Pace();
}

void Window::OnIdle(std::optional<uint64_t> deadline_us) { impl_->Rest(deadline_us); }

void Window::OnInputPoll() {
  // Each call of the mouse driver sees the host's mouse of that moment, to a millisecond.
  if (std::chrono::steady_clock::now() - impl_->last_look < std::chrono::milliseconds(1)) return;
  impl_->Pump();
}

}  // namespace platform::host
