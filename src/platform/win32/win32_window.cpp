// The Win32 window: class, styles, sizes and placement, the window procedure, the borderless
// switch and the WGL context with its pixel format.
#include "platform/win32/win32_window.h"

#include <windowsx.h>

#include "platform/win32/win32_text.h"

namespace brio {
namespace {

constexpr DWORD kWindowedStyle = WS_OVERLAPPEDWINDOW;  // caption, menu, sizing frame, boxes
constexpr DWORD kBorderlessStyle = WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;

// With size 0 the system's default icon size is used. The icon is loaded without LR_SHARED, so it
// belongs to the window object, whose destructor frees it.
HICON LoadIconFromFile(const std::wstring& file, int size) {
  UINT flags = LR_LOADFROMFILE | (size == 0 ? LR_DEFAULTSIZE : 0);
  return HICON(LoadImageW(nullptr, file.c_str(), IMAGE_ICON, size, size, flags));
}

HICON LoadIconResource(int id, int size) {
  UINT flags = size == 0 ? LR_DEFAULTSIZE : 0;
  return HICON(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_ICON, size, size, flags));
}

// x = (screen width - outer width) / 2 and likewise y, for a client area of this size.
RECT CentredOuterRect(int client_width, int client_height, DWORD style, DWORD ex_style) {
  // The rectangle starts as the client area at the origin and grows outwards by the frame, so left
  // and top can turn negative and only the differences matter. If 800 × 600 grows to 816 × 639 on
  // a 1920 × 1080 screen, the window goes to x = 552, y = 220.
  RECT outer{0, 0, client_width, client_height};
  AdjustWindowRectEx(&outer, style, FALSE, ex_style);
  int width = outer.right - outer.left, height = outer.bottom - outer.top;
  ScreenRect screen = GetPrimaryScreenRect();
  int x = (screen.width - width) / 2, y = (screen.height - height) / 2;
  return RECT{x, y, x + width, y + height};
}

}  // namespace

HCURSOR ArrowPointer() {
  // Loaded on the first call and kept; a predefined system cursor is shared and must not be
  // destroyed.
  static HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
  return arrow;
}

// 4 × 4, AND mask all ones and XOR mask all zeros: the screen shows through everywhere.
HCURSOR InvisiblePointer() {
  static HCURSOR invisible = [] {
    BYTE and_mask[4 * 4] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                            0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    BYTE xor_mask[4 * 4] = {};
    return CreateCursor(GetModuleHandleW(nullptr), 2, 2, 4, 4, and_mask, xor_mask);
  }();
  return invisible;
}

ScreenRect GetPrimaryScreenRect() {
  return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

ScreenRect GetDesktopWorkArea() {
  RECT work{};
  // If the system cannot tell the work area, the whole primary screen stands in for it.
  if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0)) return GetPrimaryScreenRect();
  return {work.left, work.top, work.right - work.left, work.bottom - work.top};
}

std::unique_ptr<Win32Window> Win32Window::Create(const WindowSettings& settings,
                                                 std::deque<PlatformEvent>* events) {
  // The object exists before any system resource, so every early return below runs the destructor,
  // which takes down whatever was made so far.
  std::unique_ptr<Win32Window> window(new Win32Window(settings, events));
  HINSTANCE instance = GetModuleHandleW(nullptr);

  // A named icon file takes precedence over the resource number. If the file cannot be loaded the
  // icons stay null; the resource is not tried instead.
  if (!settings.icon_file.empty()) {
    std::wstring file = Utf8ToWide(settings.icon_file);
    window->large_icon_ = LoadIconFromFile(file, 0);
    window->small_icon_ = LoadIconFromFile(file, 16);
  } else if (settings.icon_id > 0) {
    window->large_icon_ = LoadIconResource(settings.icon_id, 0);
    window->small_icon_ = LoadIconResource(settings.icon_id, 16);
  }

  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  // CS_OWNDC gives an OpenGL window one private device context for its whole life, so the pixel
  // format and the GL context stay with the same one.
  window_class.style = CS_HREDRAW | CS_VREDRAW | (settings.opengl ? CS_OWNDC : 0);
  window_class.lpfnWndProc = WindowProcedure;
  window_class.hInstance = instance;
  window_class.hIcon = window->large_icon_;
  window_class.hIconSm = window->small_icon_;
  window_class.hCursor = settings.hardware_cursor ? ArrowPointer() : InvisiblePointer();
  window_class.lpszClassName = kWindowClassName;
  // Registration fails while the class name is still taken, so a second window cannot be created
  // beside a living one.
  if (!RegisterClassExW(&window_class)) return nullptr;
  window->class_registered_ = true;

  DWORD style = kWindowedStyle, ex_style = 0;
  RECT outer;
  if (settings.full_screen) {
    style = WS_POPUP | (settings.opengl ? WS_CLIPSIBLINGS | WS_CLIPCHILDREN : 0);
    ex_style = settings.opengl ? WS_EX_APPWINDOW : WS_EX_TOPMOST;
    ScreenRect screen = GetPrimaryScreenRect();
    outer = RECT{0, 0, screen.width, screen.height};
  } else {
    outer = CentredOuterRect(settings.client_width, settings.client_height, style, ex_style);
  }
  std::wstring title = Utf8ToWide(settings.title);
  // The procedure finds its window object through the creation parameter.
  HWND handle = CreateWindowExW(ex_style, kWindowClassName, title.c_str(), style, outer.left, outer.top,
                                outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr,
                                instance, window.get());
  if (!handle) return nullptr;  // the destructor unregisters the class
  // Messages sent while the window is created and shown pass through WindowProcedure at once, so
  // events can be in the queue before Create returns. The deque must therefore outlive the window.
  ShowWindow(handle, SW_SHOWNORMAL);
  UpdateWindow(handle);
  SetFocus(handle);
  return window;
}

Win32Window::~Win32Window() {
  // The window and its class go first, because the class refers to the icons until it is
  // unregistered.
  Destroy();
  if (large_icon_) DestroyIcon(large_icon_);
  if (small_icon_) DestroyIcon(small_icon_);
}

// The order matters: the GL context needs the window to release its device context, and a class
// cannot be unregistered while a window of it exists. A further call finds nothing left to do and
// returns true.
bool Win32Window::Destroy() {
  DestroyGLContext();
  bool ok = true;
  if (window_) {
    HWND handle = window_;
    // Clearing the member first also makes WindowProcedure hand the messages sent during
    // DestroyWindow to the system's default, so they queue no events.
    window_ = nullptr;  // forgotten whether or not the system takes it down
    ok = DestroyWindow(handle) != 0;
  }
  if (class_registered_) {
    class_registered_ = false;
    // The call stands left of "&& ok" so that the class is unregistered even when destroying the
    // window failed.
    ok = UnregisterClassW(kWindowClassName, GetModuleHandleW(nullptr)) != 0 && ok;
  }
  return ok;
}

void Win32Window::GetClientSize(int* width, int* height) const {
  RECT client{};
  GetClientRect(window_, &client);
  *width = client.right - client.left;
  *height = client.bottom - client.top;
}

void Win32Window::SetBorderless(bool borderless, int client_width, int client_height) {
  if (borderless) {
    ScreenRect work = GetDesktopWorkArea();
    // This style lacks WS_VISIBLE, so SWP_SHOWWINDOW below puts it back. SWP_FRAMECHANGED makes
    // the system work out the frame anew; without it the old frame could linger.
    SetWindowLongPtrW(window_, GWL_STYLE, kBorderlessStyle);
    SetWindowLongPtrW(window_, GWL_EXSTYLE, WS_EX_APPWINDOW);
    SetWindowPos(window_, nullptr, work.x, work.y, work.width, work.height,
                 SWP_NOZORDER | SWP_FRAMECHANGED | SWP_SHOWWINDOW);
  } else {
    SetWindowLongPtrW(window_, GWL_STYLE, kWindowedStyle);
    // The sizes passed in are those of the client area, so the frame is added before centring.
    RECT outer = CentredOuterRect(client_width, client_height, kWindowedStyle, WS_EX_APPWINDOW);
    SetWindowPos(window_, nullptr, outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOZORDER | SWP_FRAMECHANGED | SWP_SHOWWINDOW);
  }
}

// The class pointer serves every later move; the current one changes at once when it is over us.
void Win32Window::SetHardwareCursor(bool arrow) {
  HCURSOR pointer = arrow ? ArrowPointer() : InvisiblePointer();
  SetClassLongPtrW(window_, GCLP_HCURSOR, LONG_PTR(pointer));
  POINT at{};
  RECT client{};
  // GetCursorPos reports screen coordinates, while the client rectangle starts at 0, 0, hence the
  // conversion before the test. Over the frame the pointer is left alone.
  if (GetCursorPos(&at) && ScreenToClient(window_, &at) && GetClientRect(window_, &client) &&
      PtInRect(&client, at)) {
    SetCursor(pointer);
  }
}

LRESULT CALLBACK Win32Window::WindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // WM_NCCREATE arrives before CreateWindowExW returns, so window_ is set here for the messages
  // that follow during creation. Messages that come even earlier find no user data and take the
  // default path.
  if (message == WM_NCCREATE) {
    auto* self = static_cast<Win32Window*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
    self->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, LONG_PTR(self));
  }
  auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!self || self->window_ != window) return DefWindowProcW(window, message, wparam, lparam);
  return self->HandleMessage(message, wparam, lparam);
}

void Win32Window::QueueButton(PlatformEventType type, int button, LPARAM lparam) {
  PlatformEvent event;
  event.type = type;
  event.button = button;
  // These macros keep the sign. While the mouse is captured it can be left of or above the client
  // area, and -1 must not turn into 65535.
  event.x = GET_X_LPARAM(lparam);
  event.y = GET_Y_LPARAM(lparam);
  Queue(event);
  if (type == PlatformEventType::kButtonDown) {
    // Capture keeps mouse messages coming while the button is held, so a release outside the
    // window still arrives as a button-up.
    SetCapture(window_);
  } else {
    ReleaseCapture();
  }
}

// Most cases queue an event and then break, so the default procedure still sees the message; a
// direct return suppresses the system's own handling.
LRESULT Win32Window::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  PlatformEvent event;
  switch (message) {
    case WM_SIZE:
      event.type = PlatformEventType::kResize;
      event.width = LOWORD(lparam);
      event.height = HIWORD(lparam);
      event.minimized = wparam == SIZE_MINIMIZED;
      Queue(event);
      break;
    case WM_CLOSE:
      // The engine decides: it ends its loop, or lets the script's exit keep the window.
      event.type = PlatformEventType::kCloseRequest;
      event.close_cause = close_cause_;
      Queue(event);
      // DefWindowProcW would destroy the window here, so the message stops at this point.
      return 0;
    case WM_QUERYENDSESSION:
      // Only the cause is noted here; the default procedure then agrees to the end of the session,
      // and the request itself is queued at WM_ENDSESSION.
      close_cause_ = CloseCause::kLogOff;
      break;
    case WM_ENDSESSION:
      // A zero wparam means the session is not ending after all.
      if (wparam) {
        close_cause_ = CloseCause::kLogOff;
        event.type = PlatformEventType::kCloseRequest;
        event.close_cause = CloseCause::kLogOff;
        Queue(event);
      }
      break;
    case WM_ACTIVATEAPP:
      event.type = PlatformEventType::kActivate;
      event.active = wparam != 0;
      Queue(event);
      break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      event.type = PlatformEventType::kKeyDown;
      event.key = int(wparam);
      // Bit 30 tells whether the key was already down before this message, which marks
      // auto-repeat.
      event.repeat = (lparam & (1 << 30)) != 0;
      Queue(event);
      // Alt and F10 alone would open the window menu.
      if (message == WM_SYSKEYDOWN && (wparam == VK_MENU || wparam == VK_F10)) return 0;
      break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      event.type = PlatformEventType::kKeyUp;
      event.key = int(wparam);
      Queue(event);
      break;
    case WM_CHAR:
      // Larger UTF-16 units are dropped: "é" (233) passes, "€" (8364) does not.
      if (wparam <= 255) {
        event.type = PlatformEventType::kCharacter;
        event.character = int(wparam);
        Queue(event);
      }
      break;
    case WM_SYSCOMMAND:
      // The system uses the low four bits of the command itself, so they are masked off. The cause
      // is set before the default procedure turns the command into WM_CLOSE.
      if ((wparam & 0xFFF0) == SC_CLOSE) close_cause_ = CloseCause::kSystemClose;
      break;
    case WM_MOUSEMOVE:
      event.type = PlatformEventType::kMouseMove;
      event.x = pointer_x_ = GET_X_LPARAM(lparam);
      event.y = pointer_y_ = GET_Y_LPARAM(lparam);
      Queue(event);
      break;
    case WM_LBUTTONDOWN:
      QueueButton(PlatformEventType::kButtonDown, 1, lparam);
      break;
    case WM_RBUTTONDOWN:
      QueueButton(PlatformEventType::kButtonDown, 2, lparam);
      break;
    case WM_MBUTTONDOWN:
      QueueButton(PlatformEventType::kButtonDown, 3, lparam);
      break;
    case WM_LBUTTONUP:
      QueueButton(PlatformEventType::kButtonUp, 1, lparam);
      break;
    case WM_RBUTTONUP:
      QueueButton(PlatformEventType::kButtonUp, 2, lparam);
      break;
    case WM_MBUTTONUP:
      QueueButton(PlatformEventType::kButtonUp, 3, lparam);
      break;
    case WM_MOUSEWHEEL:
      event.type = PlatformEventType::kWheel;
      // Only the direction is kept: a delta of 240 gives 1, one of -120 gives -1.
      event.wheel_delta = GET_WHEEL_DELTA_WPARAM(wparam) > 0 ? 1 : -1;
      // The wheel message carries screen coordinates, so the client position of the last move is
      // used instead.
      event.x = pointer_x_;
      event.y = pointer_y_;
      Queue(event);
      break;
    default:
      break;
  }
  return DefWindowProcW(window_, message, wparam, lparam);
}

// Double-buffered RGBA on the window, 32-bit colour (16 with bit16), the depth bits the engine
// asks for; the pixel format is set once per window.
bool Win32Window::CreateGLContext() {
  if (gl_context_) return true;
  if (!window_) return false;
  // The device context is held until DestroyGLContext, since SwapBuffers presents through it.
  device_context_ = GetDC(window_);
  if (!device_context_) return false;
  PIXELFORMATDESCRIPTOR request{};
  request.nSize = sizeof request;
  request.nVersion = 1;
  request.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  request.iPixelType = PFD_TYPE_RGBA;
  request.cColorBits = settings_.bit16 ? 16 : 32;
  request.cDepthBits = BYTE(settings_.depth_bits);
  // This picks the closest format the device offers, so colour and depth bits can differ from the
  // request.
  int format = ChoosePixelFormat(device_context_, &request);
  if (format == 0 || !SetPixelFormat(device_context_, format, &request)) {
    // DestroyGLContext checks each handle separately, so it can undo a creation that stopped at
    // any step.
    DestroyGLContext();
    return false;
  }
  gl_context_ = wglCreateContext(device_context_);
  if (!gl_context_ || !wglMakeCurrent(device_context_, gl_context_)) {
    DestroyGLContext();
    return false;
  }
  return true;
}

void Win32Window::DestroyGLContext() {
  if (gl_context_) {
    // The context is detached from the thread before it is deleted.
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(gl_context_);
    gl_context_ = nullptr;
  }
  if (device_context_ && ReleaseDC(window_, device_context_)) device_context_ = nullptr;
}

// wglGetProcAddress knows the extension functions only; OpenGL 1.1's come from opengl32 itself.
void* Win32Window::GetGLProcAddress(const char* name) {
  if (!gl_context_) return nullptr;
  PROC function = wglGetProcAddress(name);
  intptr_t value = intptr_t(function);
  // Some drivers report an unknown function as 1, 2, 3 or -1 instead of null, so these values
  // count as failures too.
  if (value == 0 || value == 1 || value == 2 || value == 3 || value == -1) {
    function = GetProcAddress(GetModuleHandleW(L"opengl32.dll"), name);
  }
  return reinterpret_cast<void*>(function);
}

bool Win32Window::SetSwapInterval(int interval) {
  using SwapIntervalFunction = BOOL(WINAPI*)(int);
  // The lookup needs the GL context, so without one, or without the extension, the result is
  // false. An interval of 0 swaps without waiting, 1 waits for one refresh.
  auto swap_interval = reinterpret_cast<SwapIntervalFunction>(GetGLProcAddress("wglSwapIntervalEXT"));
  return swap_interval && swap_interval(interval);
}

void Win32Window::SwapBuffers() {
  // The "::" selects the Win32 function; a bare name would find this method instead.
  if (device_context_) ::SwapBuffers(device_context_);
}

}  // namespace brio
