/*
 * Implements the HGE interface as one reference-counted engine over a Backend: the SDL2 and OpenGL
 * one, or the headless one when that is absent or a headless run is asked for. Settings made
 * through System_SetState* are read by System_Initiate, which opens the window and uploads
 * textures loaded before it. System_Start then calls RunFrame until a frame, the exit function or
 * the frame limit stops it. Each frame pumps window events, then the input script's, handles
 * focus, close and suspension, takes the time step and calls the frame and render callbacks. Quads
 * go through m_batcher, and textures live in m_textures, which the backend mirrors only while
 * initiated.
 */
#include "platform/HgeImpl.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/FileSystem.h"
#include "platform/KeyNames.h"
#include "platform/QuitSignals.h"
#include "platform/TextEncoding.h"

namespace {

// The one engine shared by every hgeCreate caller; the destructor clears it so a later hgeCreate
// builds a new one.
HgeImpl* g_instance = nullptr;

// The seed used by headless runs and whenever DROVALIN_SEED is not given there.
const uint32_t kFixedSeed = 0x5EED;

// The longest sleep of a game standing still before it looks again (for a
// quit signal: the window's own events wake it at once).
const int kAwayWaitMs = 100;

// The six callback slots of m_funcs are counted from HGE_FRAMEFUNC; a state outside them gives -1,
// which the setter and getter reject.
int FuncIndex(hgeFuncState state) {
    const int i = int(state) - int(HGE_FRAMEFUNC);
    return (i >= 0 && i < 6) ? i : -1;
}

}  // namespace

HGE* HgeImpl::Acquire() {
    // Each Acquire adds one reference, matched by one Release; the engine is deleted when the
    // count falls to zero.
    if (!g_instance) g_instance = new HgeImpl();
    ++g_instance->m_refs;
    return g_instance;
}

HGE* hgeCreate(int ver) {
    // A version mismatch is only reported; the same engine is still returned.
    if (ver != HGE_VERSION) std::fprintf(stderr, "hgeCreate: interface version 0x%X asked, 0x%X given\n", ver, HGE_VERSION);
    return HgeImpl::Acquire();
}

// m_env is read before the backend is chosen, and a window backend that cannot be built falls back
// to the headless one. Random_Seed runs only after m_backend is set, because a zero seed asks the
// backend whether it is headless.
HgeImpl::HgeImpl() : m_env(PlatformEnv::Refresh()), m_batcher(*this) {
    if (!m_env.headless) {
        m_backend.reset(CreateGlBackend());
        if (!m_backend) std::fprintf(stderr, "No window backend built in: running headless\n");
    }
    if (!m_backend) m_backend.reset(CreateHeadlessBackend());
    Random_Seed(0);
    if (!m_env.inputScript.empty()) m_backend->Driver().Script().LoadFile(m_env.inputScript);
    m_backend->Driver().Attach(this);
}

HgeImpl::~HgeImpl() {
    // The driver is detached after shutdown so it keeps no pointer to the deleted engine.
    System_Shutdown();
    m_backend->Driver().Attach(nullptr);
    if (g_instance == this) g_instance = nullptr;
}

void HgeImpl::Release() {
    if (--m_refs <= 0) delete this;
}

// ---------------------------------------------------------------- system

bool HgeImpl::System_Initiate() {
    // A second call changes nothing and reports success.
    if (m_initiated) return true;
    // The window is built from the states set before this call; System_SetStateInt ignores width,
    // height and depth from here on.
    WindowConfig cfg;
    cfg.width = m_width;
    cfg.height = m_height;
    cfg.windowed = m_windowed;
    cfg.hideMouse = m_hideMouse;
    // The title is kept in CP1250 and handed to SDL as UTF-8.
    cfg.titleUtf8 = Cp1250ToUtf8(m_title);
    std::string error;
    if (!m_backend->Initiate(cfg, error)) {
        SetError("Can't create the window: " + error);
        return false;
    }
    m_initiated = true;
    m_time = 0;
    m_dt = 0;
    System_Log("Engine started: %s backend, %dx%d, %s", m_backend->IsHeadless() ? "headless" : "SDL2 + OpenGL",
               m_width, m_height, m_windowed ? "windowed" : "full screen");
    // Textures loaded before the window existed reach the graphics card now.
    m_textures.ForEach([this](Texture& t) { m_backend->UploadTexture(t); });
    return true;
}

void HgeImpl::System_Shutdown() {
    // Without a window no texture reached the backend, so the store is only emptied.
    if (!m_initiated) {
        m_textures.Clear();
        return;
    }
    m_inScene = false;
    // Textures are released before the backend shuts down, while the graphics context still
    // exists.
    m_textures.ForEach([this](Texture& t) { m_backend->ReleaseTexture(t); });
    m_textures.Clear();
    m_backend->Shutdown();
    m_initiated = false;
    System_Log("Engine shut down");
}

bool HgeImpl::System_Start() {
    if (!m_initiated) {
        SetError("System_Start: System_Initiate was not called");
        return false;
    }
    if (!m_funcs[FuncIndex(HGE_FRAMEFUNC)]) {
        SetError("System_Start: no frame function");
        return false;
    }
    int run = 0;
    // m_env.frames below zero runs until a frame stops the loop; 3, for example, runs at most
    // three frames, suspended ones included. The result stays true however the loop ended.
    while (m_env.frames < 0 || run < m_env.frames) {
        ++run;
        if (!RunFrame()) break;
    }
    return true;
}

bool HgeImpl::RunFrame() {
    if (!m_initiated) return false;
    // m_frame numbers the frames for the input script, which hands out the events due at that
    // number.
    ++m_frame;
    m_input.BeginFrame();
    BackendEvents events;
    m_backend->PumpEvents(m_input, events);
    ApplyScriptEvents(events);
    // Window events and script events of one frame both fall between BeginFrame and EndEvents.
    m_input.EndEvents();

    if (events.focusLost) {
        // Keys held when focus goes are released, so none stays down while the window cannot see
        // its key-up.
        m_input.ReleaseAll();
        if (hgeCallback f = m_funcs[FuncIndex(HGE_FOCUSLOSTFUNC)]) f();
    }
    if (events.focusGained)
        if (hgeCallback f = m_funcs[FuncIndex(HGE_FOCUSGAINFUNC)]) f();
    if (events.closeRequested) {
        hgeCallback exitFunc = m_funcs[FuncIndex(HGE_EXITFUNC)];
        // With no exit function a close ends the loop; an exit function returning false keeps the
        // game running.
        if (!exitFunc || exitFunc()) return false;
    }
    NoteWindow(events);
    // While away, no time passes and neither callback runs. The frame returns true so System_Start
    // goes on, each time waiting up to kAwayWaitMs.
    if (Suspended()) {
        m_backend->WaitWhileAway(kAwayWaitMs);
        return true;
    }

    // Headless runs always step by the fixed time step; a window does when
    // DROVALIN_DT is given (repeatable runs), else it measures real time.
    const float fixedDt = m_backend->IsHeadless() || m_env.fixedStep ? m_env.dt : 0.0f;
    // m_env.noCap removes the frame cap; the backend returns the fixed step whenever fixedDt is
    // above zero.
    m_dt = m_backend->NextFrameDelta(m_env.noCap ? HGEFPS_UNLIMITED : m_fpsCap, fixedDt);
    m_time += m_dt;
    ++m_fpsFrames;
    // m_fps counts the frames of the last second of game time: once m_time reaches m_fpsClock plus
    // 1, the frames since then become m_fps and the count restarts.
    if (m_time - m_fpsClock >= 1.0) {
        m_fps = m_fpsFrames;
        m_fpsFrames = 0;
        m_fpsClock = m_time;
    }

    // A frame function returning true ends the loop before rendering.
    if (hgeCallback frame = m_funcs[FuncIndex(HGE_FRAMEFUNC)])
        if (frame()) return false;
    if (hgeCallback render = m_funcs[FuncIndex(HGE_RENDERFUNC)]) render();
    // A callback that shut the engine down ends the loop here.
    return m_initiated;
}

void HgeImpl::NoteWindow(const BackendEvents& events) {
    using Presence = BackendEvents::Presence;
    // Unchanged leaves a flag as it was, so focus and visibility carry over through frames with no
    // such event.
    if (events.focus != Presence::Unchanged) m_unfocused = events.focus == Presence::Away;
    if (events.shown != Presence::Unchanged) m_minimised = events.shown == Presence::Away;
}

bool HgeImpl::Suspended() const {
    // A quit signal is answered at once, by a frame, wherever the window is.
    return !m_dontSuspend && (m_unfocused || m_minimised) && !QuitSignalReceived();
}

void HgeImpl::ApplyScriptEvents(BackendEvents& events) {
    InputScript& script = m_backend->Driver().Script();
    // Take hands out the events due at this frame; events added during the loop go to m_frame + 1,
    // so the next frame takes them.
    for (const InputEvent& ev : script.Take(m_frame)) {
        switch (ev.kind) {
            case InputEvent::Move: m_input.MoveMouse(ev.x, ev.y); break;
            case InputEvent::Down: m_input.KeyDown(ev.key); break;
            case InputEvent::Up: m_input.KeyUp(ev.key); break;
            case InputEvent::Press:  // split when queued; kept for completeness
                m_input.KeyDown(ev.key);
                // The Up is queued for the next frame so the key is seen down for one whole frame.
                script.Add(m_frame + 1, InputEvent{InputEvent::Up, 0, 0, ev.key, ""});
                break;
            case InputEvent::Char: {
                // One character per frame from this frame on.
                if (!ev.text.empty()) m_input.TypeChar((unsigned char)ev.text[0]);
                // Example: text ab due at frame 10 types a now and queues b for frame 11.
                if (ev.text.size() > 1) {
                    InputEvent rest = ev;
                    rest.text.erase(0, 1);
                    script.Add(m_frame + 1, rest);
                }
                break;
            }
            case InputEvent::Close: events.closeRequested = true; break;
            case InputEvent::FocusLost: events.LoseFocus(); break;
            case InputEvent::FocusGained: events.GainFocus(); break;
            case InputEvent::Minimise: events.Minimise(); break;
            case InputEvent::Restore: events.Restore(); break;
            case InputEvent::Snapshot: System_Snapshot(nullptr); break;
        }
    }
}

void HgeImpl::System_Log(const char* format, ...) {
    if (!format) return;
    char buf[4096];
    va_list ap;
    va_start(ap, format);
    // Messages longer than the buffer are cut to 4095 characters.
    std::vsnprintf(buf, sizeof buf, format, ap);
    va_end(ap);
    m_log.Write(buf);
}

bool HgeImpl::System_Launch(const char* url) {
    if (!url || !*url) return false;
    return m_initiated && m_backend->OpenUrl(url);
}

std::string HgeImpl::SnapshotPath(const char* filename) {
    // Pictures go beside the settings file: the application puts it in its
    // storage folder.
    std::string folder = FileSystem::Slashed(m_iniPath);
    const size_t slash = folder.rfind('/');
    // The folder keeps its trailing slash; a settings path without any slash gives an empty
    // folder, so the picture goes in the working folder.
    folder = slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
    if (filename && *filename) {
        // An absolute name is used as given.
        if (FileSystem::IsAbsolute(filename)) return filename;
        return folder + filename;
    }
    // The first free name from shot000.png to shot999.png is taken; when all exist, shot999.png is
    // written over.
    for (int i = 0; i < 1000; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "shot%03d.png", i);
        if (!FileSystem::FileExists(folder + name)) return folder + name;
    }
    return folder + "shot999.png";
}

void HgeImpl::System_Snapshot(const char* filename) {
    // The driver hears of the request even when no picture will be written.
    m_backend->Driver().SnapshotRequested();
    if (!m_initiated) return;
    if (m_backend->IsHeadless()) {
        System_Log("Snapshot skipped: no picture in a headless run");
        return;
    }
    // Written when the frame being drawn (or the next one) is finished.
    m_pendingSnapshot = SnapshotPath(filename);
}

void HgeImpl::SetError(const std::string& text) {
    m_error = text;
    System_Log("Error: %s", text.c_str());
    std::fprintf(stderr, "%s\n", text.c_str());
}

void HgeImpl::LogOnce(const std::string& what) {
    // Each distinct message is logged only once in the engine's life.
    if (m_loggedOnce.insert(what).second) System_Log("%s", what.c_str());
}

// ---------------------------------------------------------------- states

void HgeImpl::System_SetStateBool(hgeBoolState state, bool value) {
    switch (state) {
        case HGE_WINDOWED:
            // Only a real change touches the window; before System_Initiate the value just sets
            // the starting mode.
            if (value != m_windowed) {
                m_windowed = value;
                if (m_initiated) {
                    m_backend->SetWindowed(value);
                    // The HGE_GFXRESTOREFUNC callback runs after each switch made on a live
                    // window.
                    if (hgeCallback f = m_funcs[FuncIndex(HGE_GFXRESTOREFUNC)]) f();
                }
            }
            break;
        case HGE_ZBUFFER: m_zbuffer = value; break;
        case HGE_TEXTUREFILTER: m_textureFilter = value; break;
        case HGE_USESOUND: m_useSound = value; break;
        case HGE_DONTSUSPEND: m_dontSuspend = value; break;
        case HGE_HIDEMOUSE:
            m_hideMouse = value;
            if (m_initiated) m_backend->SetMouseVisible(!value);
            break;
        case HGE_SHOWSPLASH: m_showSplash = value; break;
        default: break;  // unknown states are accepted and ignored
    }
}

void HgeImpl::System_SetStateFunc(hgeFuncState state, hgeCallback value) {
    const int i = FuncIndex(state);
    // States outside the six slots are ignored.
    if (i >= 0) m_funcs[i] = value;
}

void HgeImpl::System_SetStateInt(hgeIntState state, int value) {
    switch (state) {
        case HGE_SCREENWIDTH:
            // Size and depth are fixed once the window exists; zero or negative sizes are ignored.
            if (!m_initiated && value > 0) m_width = value;
            break;
        case HGE_SCREENHEIGHT:
            if (!m_initiated && value > 0) m_height = value;
            break;
        case HGE_SCREENBPP:
            if (!m_initiated) m_bpp = value;
            break;
        case HGE_SAMPLERATE: m_sampleRate = value; break;
        case HGE_FXVOLUME: m_fxVolume = value; break;
        case HGE_MUSVOLUME: m_musVolume = value; break;
        case HGE_STREAMVOLUME: m_streamVolume = value; break;
        case HGE_FPS: m_fpsCap = value; break;
        default: break;
    }
}

void HgeImpl::System_SetStateString(hgeStringState state, const char* value) {
    // A null value is stored as an empty string.
    const std::string v = value ? value : "";
    switch (state) {
        case HGE_ICON: m_icon = v; break;
        case HGE_TITLE:
            m_title = v;
            if (m_initiated) m_backend->SetTitle(Cp1250ToUtf8(v));
            break;
        case HGE_INIFILE:
            // The settings path is also the folder where SnapshotPath puts pictures.
            m_iniPath = v;
            m_ini.SetPath(v);
            break;
        case HGE_LOGFILE:
            m_logPath = v;
            m_log.SetPath(v);
            break;
        default: break;
    }
}

bool HgeImpl::System_GetStateBool(hgeBoolState state) {
    switch (state) {
        case HGE_WINDOWED: return m_windowed;
        case HGE_ZBUFFER: return m_zbuffer;
        case HGE_TEXTUREFILTER: return m_textureFilter;
        case HGE_USESOUND: return m_useSound;
        case HGE_DONTSUSPEND: return m_dontSuspend;
        case HGE_HIDEMOUSE: return m_hideMouse;
        case HGE_SHOWSPLASH: return m_showSplash;
        default: return false;
    }
}

hgeCallback HgeImpl::System_GetStateFunc(hgeFuncState state) {
    const int i = FuncIndex(state);
    return i >= 0 ? m_funcs[i] : nullptr;
}

int HgeImpl::System_GetStateInt(hgeIntState state) {
    switch (state) {
        case HGE_SCREENWIDTH: return m_width;
        case HGE_SCREENHEIGHT: return m_height;
        case HGE_SCREENBPP: return m_bpp;
        case HGE_SAMPLERATE: return m_sampleRate;
        case HGE_FXVOLUME: return m_fxVolume;
        case HGE_MUSVOLUME: return m_musVolume;
        case HGE_STREAMVOLUME: return m_streamVolume;
        case HGE_FPS: return m_fpsCap;
        case HGE_POWERSTATUS: return -1;  // not reported
        default: return 0;
    }
}

const char* HgeImpl::System_GetStateString(hgeStringState state) {
    switch (state) {
        case HGE_ICON: return m_icon.c_str();
        case HGE_TITLE: return m_title.c_str();
        // An empty path reads back as null, the same as when none was set.
        case HGE_INIFILE: return m_iniPath.empty() ? nullptr : m_iniPath.c_str();
        case HGE_LOGFILE: return m_logPath.empty() ? nullptr : m_logPath.c_str();
        default: return nullptr;
    }
}

// ---------------------------------------------------------------- resources

void* HgeImpl::Resource_Load(const char* filename, DWORD* size) {
    // size is zeroed first, so every failure leaves it at 0.
    if (size) *size = 0;
    if (!filename || !*filename) return nullptr;
    std::string data;
    if (!FileSystem::ReadFile(filename, data)) {
        System_Log("Can't load resource: %s", filename);
        return nullptr;
    }
    // One byte more than the file holds, for the terminating zero; size reports the file's length
    // without it. The block comes from malloc and goes back through Resource_Free.
    void* buf = std::malloc(data.size() + 1);
    if (!buf) return nullptr;
    std::memcpy(buf, data.data(), data.size());
    static_cast<char*>(buf)[data.size()] = 0;  // text files may be read as C strings
    if (size) *size = DWORD(data.size());
    return buf;
}

void HgeImpl::Resource_Free(void* res) { std::free(res); }

bool HgeImpl::Resource_AttachPack(const char* filename, const char* /*password*/) {
    System_Log("Resource packs are not supported: %s not attached", filename ? filename : "(null)");
    return false;
}

void HgeImpl::Resource_RemovePack(const char*) {}
void HgeImpl::Resource_RemoveAllPacks() {}

char* HgeImpl::Resource_MakePath(const char* filename) {
    const std::string name = FileSystem::Slashed(filename ? filename : "");
    // The pointer returned points into m_madePath and is good until the next call, which rebuilds
    // the string.
    m_madePath = FileSystem::IsAbsolute(name) ? name : FileSystem::DataRoot() + name;
    return &m_madePath[0];
}

// ---------------------------------------------------------------- ini

void HgeImpl::Ini_SetInt(const char* section, const char* name, int value) {
    // A null section or name writes nothing and reads back the default.
    if (section && name) m_ini.SetInt(section, name, value);
}

int HgeImpl::Ini_GetInt(const char* section, const char* name, int def_val) {
    return (section && name) ? m_ini.GetInt(section, name, def_val) : def_val;
}

void HgeImpl::Ini_SetFloat(const char* section, const char* name, float value) {
    if (section && name) m_ini.SetFloat(section, name, value);
}

float HgeImpl::Ini_GetFloat(const char* section, const char* name, float def_val) {
    return (section && name) ? m_ini.GetFloat(section, name, def_val) : def_val;
}

char* HgeImpl::Ini_GetString(const char* section, const char* name, const char* def_val) {
    std::string v;
    if (section && name && m_ini.Get(section, name, v))
        m_iniValue = v;
    else
        m_iniValue = def_val ? def_val : "";
    // As with Resource_MakePath, the result lives in m_iniValue until the next call.
    return &m_iniValue[0];
}

// ---------------------------------------------------------------- random

void HgeImpl::Random_Seed(int seed) {
    uint32_t s = uint32_t(seed);
    // Seed 0 picks one: the environment's seed when given, else the clock in a window run, else
    // kFixedSeed, so headless runs repeat.
    if (seed == 0) {
        if (m_env.hasSeed)
            s = m_env.seed;
        else if (!m_backend->IsHeadless())
            s = uint32_t(std::time(nullptr));
        else
            s = kFixedSeed;
    }
    m_random.Seed(s);
}

// ---------------------------------------------------------------- sound and targets (inert)

HEFFECT HgeImpl::Effect_Load(const char*, DWORD) {
    // Each inert call logs its notice once and returns the zero handle.
    LogOnce("Effect_Load is not supported: sounds play through the audio manager");
    return 0;
}

HMUSIC HgeImpl::Music_Load(const char*, DWORD) {
    LogOnce("Music_Load is not supported: music plays through the audio manager");
    return 0;
}

HSTREAM HgeImpl::Stream_Load(const char*, DWORD) {
    LogOnce("Stream_Load is not supported: streams play through the audio manager");
    return 0;
}

HTARGET HgeImpl::Target_Create(int, int, bool) {
    LogOnce("Target_Create is not supported: no render targets");
    return 0;
}

// ---------------------------------------------------------------- input

void HgeImpl::Input_GetMousePos(float* x, float* y) {
    // Either pointer may be null.
    if (x) *x = m_input.MouseX();
    if (y) *y = m_input.MouseY();
}

const char* HgeImpl::Input_GetKeyName(int key) { return KeyName(key); }

// ---------------------------------------------------------------- graphics

bool HgeImpl::Gfx_BeginScene(HTARGET target) {
    if (!m_initiated) return false;
    // Only the screen itself can be drawn to; a target is refused.
    if (target != 0) {
        LogOnce("Gfx_BeginScene: render targets are not supported");
        return false;
    }
    // A scene still open is ended first, which flushes and presents it.
    if (m_inScene) Gfx_EndScene();
    m_inScene = true;
    m_batcher.ResetFrameCounts();
    m_backend->BeginScene();
    // The stored clip is handed to the backend again for the new scene.
    if (m_clip.on) m_backend->SetClipping(m_clip);
    return true;
}

void HgeImpl::Gfx_EndScene() {
    if (!m_inScene) return;
    m_batcher.Flush();
    m_inScene = false;
    RenderStats::Frame drawn;
    drawn.quads = m_batcher.FrameQuads();
    drawn.drawCalls = m_batcher.FrameDrawCalls();
    m_backend->Driver().FrameDrawn(drawn);
    // The pending path is taken and cleared before the backend writes it, so one request writes
    // one picture.
    const std::string snapshot = m_pendingSnapshot;
    m_pendingSnapshot.clear();
    const bool ok = m_backend->EndScene(snapshot);
    if (!snapshot.empty()) {
        if (ok) {
            m_backend->Driver().SnapshotWritten(snapshot);
            System_Log("Snapshot written: %s", snapshot.c_str());
        } else {
            System_Log("Snapshot not written: %s", snapshot.c_str());
        }
    }
}

void HgeImpl::Gfx_Clear(DWORD color) {
    if (!m_inScene) return;
    // Queued quads are drawn before the clear rather than wiped by it.
    m_batcher.Flush();
    m_backend->Clear(color);
}

void HgeImpl::Gfx_RenderQuad(const hgeQuad* quad) {
    if (!quad) return;
    if (!m_inScene) {
        LogOnce("Gfx_RenderQuad outside Gfx_BeginScene/Gfx_EndScene: ignored");
        return;
    }
    // The recorder sees the quad as given, before missing textures are dropped.
    if (m_backend->Driver().Recording()) m_backend->Driver().Record(*quad, m_clip);
    // A texture that is gone draws as none rather than reaching the backend.
    if ((quad->tex && !m_textures.Find(quad->tex)) || (quad->tex2 && !m_textures.Find(quad->tex2))) {
        hgeQuad copy = *quad;
        if (copy.tex && !m_textures.Find(copy.tex)) copy.tex = 0;
        if (copy.tex2 && !m_textures.Find(copy.tex2)) copy.tex2 = 0;
        LogOnce("Gfx_RenderQuad: a quad names a texture that does not exist");
        m_batcher.Add(copy);
        return;
    }
    m_batcher.Add(*quad);
}

void HgeImpl::Gfx_SetClipping(int x, int y, int w, int h) {
    ClipRect clip;
    // All zeros, or a rectangle covering the whole screen, means no clipping.
    const bool whole = (x == 0 && y == 0 && w == 0 && h == 0) || (x <= 0 && y <= 0 && x + w >= m_width && y + h >= m_height);
    if (!whole) {
        // Keep the rectangle on the screen; an empty one hides everything.
        int x0 = x < 0 ? 0 : x, y0 = y < 0 ? 0 : y;
        int x1 = x + w > m_width ? m_width : x + w, y1 = y + h > m_height ? m_height : y + h;
        if (x1 < x0) x1 = x0;
        if (y1 < y0) y1 = y0;
        clip.on = true;
        clip.x = x0;
        clip.y = y0;
        clip.w = x1 - x0;
        clip.h = y1 - y0;
    }
    // An unchanged clip returns here without flushing the batch.
    if (clip.on == m_clip.on && (!clip.on || (clip.x == m_clip.x && clip.y == m_clip.y && clip.w == m_clip.w &&
                                              clip.h == m_clip.h)))
        return;
    // Quads queued under the old clip are drawn before it changes.
    m_batcher.Flush();
    m_clip = clip;
    if (m_inScene) m_backend->SetClipping(m_clip);
}

void HgeImpl::DrawBatch(const BatchKey& key, const hgeQuad* quads, int count) {
    m_backend->DrawBatch(key, quads, count);
}

// ---------------------------------------------------------------- textures

HTEXTURE HgeImpl::Texture_Create(int width, int height) {
    const HTEXTURE h = m_textures.Create(width, height);
    if (!h) {
        System_Log("Can't create texture %dx%d", width, height);
        return 0;
    }
    // Before System_Initiate the texture waits in the store, and System_Initiate uploads it.
    if (m_initiated) m_backend->UploadTexture(*m_textures.Find(h));
    return h;
}

HTEXTURE HgeImpl::Texture_Load(const char* filename, DWORD size, bool /*bMipmap*/) {
    if (!filename) return 0;
    std::string reason;
    HTEXTURE h = 0;
    // A non-zero size means filename points at an image of that many bytes held in memory.
    if (size > 0) {
        h = m_textures.Decode(filename, size, reason);  // the name is the image in memory
        if (!h) System_Log("Can't load texture from memory: %s", reason.c_str());
    } else {
        std::string data;
        if (!FileSystem::ReadFile(filename, data))
            reason = "file not found";
        else
            h = m_textures.Decode(data.data(), data.size(), reason);
        if (!h) {
            const std::string line = std::string("Can't load texture: ") + filename + " (" + reason + ")";
            System_Log("%s", line.c_str());
            // Only a failed file load is reported to AppLog; a failed memory decode is just logged
            // and returns 0 below.
            AppLog::ReportFailure(filename, line);
            return 0;
        }
    }
    if (h && m_initiated) m_backend->UploadTexture(*m_textures.Find(h));
    return h;
}

void HgeImpl::Texture_Free(HTEXTURE tex) {
    Texture* t = m_textures.Find(tex);
    if (!t) return;
    // Queued quads that use the texture are drawn before it is released.
    if (m_batcher.Uses(tex)) m_batcher.Flush();
    if (m_initiated) m_backend->ReleaseTexture(*t);
    m_textures.Remove(tex);
}

int HgeImpl::Texture_GetWidth(HTEXTURE tex, bool) {
    const Texture* t = m_textures.Find(tex);
    return t ? t->width : 0;
}

int HgeImpl::Texture_GetHeight(HTEXTURE tex, bool) {
    const Texture* t = m_textures.Find(tex);
    return t ? t->height : 0;
}

DWORD* HgeImpl::Texture_Lock(HTEXTURE tex, bool bReadOnly, int left, int top, int width, int height) {
    Texture* t = m_textures.Find(tex);
    if (!t) return nullptr;
    DWORD* p = TextureStore::Lock(*t, bReadOnly, left, top, width, height);
    if (!p) System_Log("Texture_Lock: rectangle %d,%d %dx%d is outside the %dx%d texture", left, top, width, height,
                       t->width, t->height);
    return p;
}

void HgeImpl::Texture_Unlock(HTEXTURE tex) {
    Texture* t = m_textures.Find(tex);
    // When Unlock reports false, nothing is flushed or sent again.
    if (!t || !TextureStore::Unlock(*t)) return;
    if (m_batcher.Uses(tex)) m_batcher.Flush();  // quads already queued show the old texels
    if (m_initiated) m_backend->UploadTexture(*t);
}
