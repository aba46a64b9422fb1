// Vardigo.exe's icon as its resources hold it and as Windows hands it out: a
// 16-colour image fitted by hand to each size Windows asks for up to 48 px,
// and a smooth 256 x 256 PNG, each taken where Windows asks for its size.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/resources.h"
#include "icon_width.h"
#include "platform/win32/form_window.h"
#include "platform/win32/icons.h"
#include "ui/layout.h"

namespace vardigo::win32 {

void PrintTo(const IconSizes& sizes, std::ostream* out) {
  *out << "{large " << sizes.largeIcon << ", small " << sizes.smallIcon << "}";
}

}  // namespace vardigo::win32

namespace {

using namespace vardigo;

using app::kIconId;
// SM_CXSMICON and SM_CXICON at 96, 120 and 144 DPI, and the small one at 192.
const std::vector<int> kFittedSizes{16, 20, 24, 32, 40, 48};
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);

// The resource file's records (see the .ico layout), as packed there.
#pragma pack(push, 2)
struct GroupEntry {
  BYTE width, height, colours, reserved;
  WORD planes, bitCount;
  DWORD bytes;
  WORD id;
};
struct GroupHeader {
  WORD reserved, type, count;
};
#pragma pack(pop)

// One image as colours, row 0 at the top; nullopt where it is transparent.
using Picture = std::vector<std::vector<std::optional<COLORREF>>>;

std::wstring VardigoExe() {
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring exe = self;
  return exe.substr(0, exe.find_last_of(L"\\/") + 1) + L"Vardigo.exe";
}

struct Resources {
  HMODULE module = LoadLibraryExW(VardigoExe().c_str(), nullptr,
                                  LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  ~Resources() {
    if (module) FreeLibrary(module);
  }
  const BYTE* Find(const wchar_t* type, int id, DWORD* size = nullptr) const {
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), type);
    if (!found) return nullptr;
    if (size) *size = SizeofResource(module, found);
    return static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
  }
};

// A 4-bit DIB with its AND mask, as an icon image is stored.
Picture Decode(const BYTE* image) {
  const auto& header = *reinterpret_cast<const BITMAPINFOHEADER*>(image);
  const int width = header.biWidth, height = header.biHeight / 2;
  const auto* palette = reinterpret_cast<const RGBQUAD*>(image + header.biSize);
  const BYTE* colours = image + header.biSize + 16 * sizeof(RGBQUAD);
  const int colourStride = (width * 4 + 31) / 32 * 4, maskStride = (width + 31) / 32 * 4;
  const BYTE* mask = colours + colourStride * height;
  Picture picture(height, std::vector<std::optional<COLORREF>>(width));
  for (int y = 0; y < height; ++y) {
    const int row = height - 1 - y;  // stored bottom-up
    for (int x = 0; x < width; ++x) {
      if (mask[row * maskStride + x / 8] & (0x80 >> (x % 8))) continue;
      const BYTE pair = colours[row * colourStride + x / 2];
      const RGBQUAD& c = palette[x % 2 ? pair & 0x0F : pair >> 4];
      picture[y][x] = RGB(c.rgbRed, c.rgbGreen, c.rgbBlue);
    }
  }
  return picture;
}

bool IsPng(const BYTE* image, DWORD size) {
  static const BYTE kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  return size >= sizeof kSignature &&
         std::equal(std::begin(kSignature), std::end(kSignature), image);
}

// A pixel of a 32-bit image, as Windows hands it out.
struct Rgba {
  BYTE r, g, b, a;
  bool operator==(const Rgba&) const = default;
};
using RgbaPicture = std::vector<std::vector<Rgba>>;

// An icon's colour bitmap with its alpha, row 0 at the top.
RgbaPicture PixelsOf(HICON icon, int size) {
  ICONINFO parts{};
  if (!GetIconInfo(icon, &parts)) return {};
  BITMAPINFO info{};
  info.bmiHeader = {sizeof info.bmiHeader, size, -size, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  std::vector<DWORD> bits(static_cast<std::size_t>(size) * size);
  HDC dc = CreateCompatibleDC(nullptr);
  const int rows = parts.hbmColor ? GetDIBits(dc, parts.hbmColor, 0, static_cast<UINT>(size),
                                              bits.data(), &info, DIB_RGB_COLORS)
                                  : 0;
  DeleteDC(dc);
  if (parts.hbmColor) DeleteObject(parts.hbmColor);
  DeleteObject(parts.hbmMask);
  if (rows != size) return {};
  RgbaPicture picture(size, std::vector<Rgba>(size));
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const DWORD p = bits[static_cast<std::size_t>(y) * size + x];
      picture[y][x] = {BYTE(p >> 16), BYTE(p >> 8), BYTE(p), BYTE(p >> 24)};
    }
  }
  return picture;
}

// The group's images by size, each checked for what an icon image must be:
// up to 48 px 16 colours, 256 px a 32-bit PNG (`smooth`, as Windows reads it).
std::map<int, Picture> ImagesOf(const Resources& exe,
                                std::map<int, RgbaPicture>* smooth = nullptr) {
  std::map<int, Picture> images;
  DWORD size = 0;
  const BYTE* group = exe.Find(RT_GROUP_ICON, kIconId, &size);
  if (!group) {
    ADD_FAILURE() << "no icon group " << kIconId << " in Vardigo.exe";
    return images;
  }
  const auto& header = *reinterpret_cast<const GroupHeader*>(group);
  EXPECT_EQ(size, sizeof header + header.count * sizeof(GroupEntry));
  const auto* entries = reinterpret_cast<const GroupEntry*>(group + sizeof header);
  for (int i = 0; i < header.count; ++i) {
    const GroupEntry& entry = entries[i];
    SCOPED_TRACE(testing::Message() << "image " << entry.id << ", " << int{entry.width} << " px");
    EXPECT_EQ(entry.width, entry.height);
    DWORD bytes = 0;
    const BYTE* image = exe.Find(RT_ICON, entry.id, &bytes);
    if (!image) {
      ADD_FAILURE() << "the group names an image that is not there";
      continue;
    }
    EXPECT_EQ(bytes, entry.bytes);
    if (entry.width == 0) {  // 256, which a byte cannot hold
      EXPECT_EQ(entry.colours, 0);
      EXPECT_EQ(entry.bitCount, 32);
      if (!IsPng(image, bytes)) {
        ADD_FAILURE() << "the 256 px image is not PNG-compressed";
        continue;
      }
      HICON icon = CreateIconFromResourceEx(const_cast<BYTE*>(image), bytes, TRUE, 0x00030000, 256,
                                            256, LR_DEFAULTCOLOR);
      if (!icon) {
        ADD_FAILURE() << "Windows does not read the 256 px image: error " << GetLastError();
        continue;
      }
      if (smooth) (*smooth)[256] = PixelsOf(icon, 256);
      DestroyIcon(icon);
      continue;
    }
    EXPECT_EQ(entry.colours, 16);
    EXPECT_EQ(entry.bitCount, 4);
    const auto& bitmap = *reinterpret_cast<const BITMAPINFOHEADER*>(image);
    EXPECT_EQ(bitmap.biWidth, entry.width);
    EXPECT_EQ(bitmap.biHeight, 2 * entry.width);
    if (bitmap.biBitCount != 4 || bitmap.biWidth != entry.width) {
      ADD_FAILURE() << "not the 16-colour image the group says";
      continue;
    }
    images[entry.width] = Decode(image);
  }
  return images;
}

TEST(Icon, VardigoExeHolds16ColourArrowsFittedToEachSizeFrom16To48) {
  const Resources exe;
  ASSERT_NE(exe.module, nullptr) << "cannot open Vardigo.exe: error " << GetLastError();
  std::map<int, RgbaPicture> smooth;
  const std::map<int, Picture> images = ImagesOf(exe, &smooth);
  std::vector<int> sizes;
  for (const auto& [size, picture] : images) sizes.push_back(size);
  ASSERT_EQ(sizes, kFittedSizes);
  EXPECT_EQ(smooth.size(), 1u) << "the only other image is the 256 px one";

  for (const auto& [size, picture] : images) {
    SCOPED_TRACE(testing::Message() << size << " x " << size);
    int red = 0, black = 0;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const auto& at = picture[y][x];
        if (!at) continue;
        ASSERT_TRUE(*at == kRed || *at == kBlack)
            << "(" << x << ", " << y << ") is 0x" << std::hex << *at << ", neither red nor black";
        if (*at == kBlack) {
          ++black;
          continue;
        }
        ++red;
        // Red never meets the background or the edge: the black line is
        // whole, which is what a scaled-down copy of the large image loses.
        for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
          const int nx = x + dx, ny = y + dy;
          EXPECT_TRUE(nx >= 0 && ny >= 0 && nx < size && ny < size && picture[ny][nx])
              << "red at (" << x << ", " << y << ") has no outline towards (" << nx << ", " << ny
              << ")";
        }
      }
    }
    EXPECT_GT(red, 0) << "no red fill";
    EXPECT_GT(black, 0) << "no outline";
    // The pointer's tip in the top-left of the shape.
    int top = 0;
    while (top < size && picture[top] == std::vector<std::optional<COLORREF>>(size)) ++top;
    ASSERT_LT(top, size);
    int count = 0;
    for (const auto& at : picture[top]) count += at.has_value();
    EXPECT_EQ(count, 1) << "the arrow's first row is its one-pixel tip";
    // Only the tip may touch an edge, the top one: the arrow stands centred,
    // its sides and its tail clear of the edges, so nothing of it is cut off.
    for (int i = 0; i < size; ++i) {
      EXPECT_FALSE(picture[size - 1][i]) << "the tail meets the bottom edge at x = " << i;
      EXPECT_FALSE(picture[i][0]) << "the arrow meets the left edge at y = " << i;
      EXPECT_FALSE(picture[i][size - 1]) << "the arrow meets the right edge at y = " << i;
    }
  }
}

// Smooth, not a small image blown up: red and black and their mixes, edges
// partly transparent, and the outline whole wherever the red is full.
TEST(Icon, The256PixelImageIsASmoothArrowWithAClosedOutline) {
  const Resources exe;
  ASSERT_NE(exe.module, nullptr) << "cannot open Vardigo.exe: error " << GetLastError();
  std::map<int, RgbaPicture> smooth;
  ImagesOf(exe, &smooth);
  ASSERT_EQ(smooth.count(256), 1u);
  const RgbaPicture& picture = smooth[256];
  ASSERT_EQ(picture.size(), 256u) << "Windows gave no pixels for it";

  int red = 0, black = 0, partial = 0, top = -1;
  for (int y = 0; y < 256; ++y) {
    for (int x = 0; x < 256; ++x) {
      const Rgba& at = picture[y][x];
      if (at.a == 0) continue;
      if (top < 0) top = y;
      ASSERT_TRUE(at.g == 0 && at.b == 0)
          << "(" << x << ", " << y << ") is neither red, black nor a mix of them";
      if (at.a < 255) ++partial;
      if (at.a == 255 && at.r == 0) ++black;
      if (at.a != 255 || at.r != 255) continue;
      ++red;
      for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        const int nx = x + dx, ny = y + dy;
        EXPECT_TRUE(nx >= 0 && ny >= 0 && nx < 256 && ny < 256 && picture[ny][nx].a == 255)
            << "red at (" << x << ", " << y << ") has no outline towards (" << nx << ", " << ny
            << ")";
      }
    }
  }
  EXPECT_GT(red, 256 * 256 / 20) << "too little red fill";
  EXPECT_GT(black, 256 * 8) << "no outline as thick as the size wants";
  EXPECT_GT(partial, 256) << "hard edges: a small image scaled up";
  ASSERT_GE(top, 0);
  int tip = 0;
  for (const Rgba& at : picture[top]) tip += at.a > 0;
  EXPECT_LE(tip, 3) << "the arrow's first row is its tip";
  // As in the small ones, only the tip may touch an edge, the top one.
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(picture[255][i].a, 0) << "the tail meets the bottom edge at x = " << i;
    EXPECT_EQ(picture[i][0].a, 0) << "the arrow meets the left edge at y = " << i;
    EXPECT_EQ(picture[i][255].a, 0) << "the arrow meets the right edge at y = " << i;
  }
}

// The pixels a drawn icon leaves on white, where the image is known.
Picture Drawn(HICON icon, int size) {
  BITMAPINFO info{};
  info.bmiHeader = {sizeof info.bmiHeader, size, -size, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP target = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(dc, target);
  RECT all{0, 0, size, size};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  DrawIconEx(dc, 0, 0, icon, size, size, 0, nullptr, DI_NORMAL);
  GdiFlush();
  Picture picture(size, std::vector<std::optional<COLORREF>>(size));
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const DWORD p = static_cast<const DWORD*>(bits)[y * size + x] & 0xFFFFFF;
      const COLORREF c = RGB(p >> 16, (p >> 8) & 0xFF, p & 0xFF);
      if (c != RGB(255, 255, 255)) picture[y][x] = c;
    }
  }
  SelectObject(dc, old);
  DeleteObject(target);
  DeleteDC(dc);
  return picture;
}

using test::IconWidth;

HICON LoadAt(HMODULE module, int size) {
  return static_cast<HICON>(
      LoadImageW(module, MAKEINTRESOURCEW(kIconId), IMAGE_ICON, size, size, 0));
}

// Each size Windows asks for (the small and large icon at each DPI, and
// Explorer's views at 48 and 256) gets the image made for it, not another
// scaled. The window's class and the notification-area record get the small
// image; the window's own icon stays the large one.
TEST(Icon, EachSizeWindowsAsksForGetsTheImageDrawnForIt) {
  const Resources exe;
  ASSERT_NE(exe.module, nullptr) << "cannot open Vardigo.exe: error " << GetLastError();
  std::map<int, RgbaPicture> smooth;
  std::map<int, Picture> images = ImagesOf(exe, &smooth);
  ASSERT_EQ(images.size(), kFittedSizes.size());
  ASSERT_EQ(smooth.count(256), 1u);
  for (const int size : kFittedSizes) {
    SCOPED_TRACE(testing::Message() << size << " x " << size);
    HICON icon = LoadAt(exe.module, size);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(IconWidth(icon), size);
    EXPECT_EQ(Drawn(icon, size), images[size]);
    DestroyIcon(icon);
  }
  HICON large = LoadAt(exe.module, 256);
  ASSERT_NE(large, nullptr);
  EXPECT_EQ(IconWidth(large), 256);
  EXPECT_TRUE(PixelsOf(large, 256) == smooth[256]) << "not the 256 px image as it is stored";
  DestroyIcon(large);

  // Before a window tells its DPI: the system's sizes.
  const int largeSize = GetSystemMetrics(SM_CXICON), smallSize = GetSystemMetrics(SM_CXSMICON);
  ASSERT_TRUE(images.count(largeSize) && images.count(smallSize))
      << "sizes " << largeSize << " and " << smallSize << " this test has no image for";
  const win32::AppIcons icons = win32::LoadAppIcons(exe.module, kIconId);
  ASSERT_NE(icons.largeIcon, nullptr);
  ASSERT_NE(icons.smallIcon, nullptr);
  EXPECT_EQ(IconWidth(icons.largeIcon), largeSize);
  EXPECT_EQ(IconWidth(icons.smallIcon), smallSize);
  EXPECT_EQ(Drawn(icons.largeIcon, largeSize), images[largeSize]);
  EXPECT_EQ(Drawn(icons.smallIcon, smallSize), images[smallSize]);

  // A class outlives its windows: one an earlier test left would keep its icons.
  UnregisterClassW(L"VardigoMain", GetModuleHandleW(nullptr));
  win32::Win32MainWindow window(GetModuleHandleW(nullptr), ui::kForm1Spec, icons.largeIcon,
                                icons.smallIcon);
  window.Create();
  ASSERT_NE(window.Hwnd(), nullptr);
  EXPECT_EQ(reinterpret_cast<HICON>(GetClassLongPtrW(window.Hwnd(), GCLP_HICON)), icons.largeIcon);
  EXPECT_EQ(reinterpret_cast<HICON>(GetClassLongPtrW(window.Hwnd(), GCLP_HICONSM)),
            icons.smallIcon);
  EXPECT_EQ(reinterpret_cast<HICON>(window.IconHandle()), icons.smallIcon)
      << "the notification area would scale the large image down";
  DestroyIcon(icons.largeIcon);
  DestroyIcon(icons.smallIcon);
}

// A window's icons at its DPI: the small one (caption, notification area) and
// the large one (taskbar, Alt+Tab) at the sizes Windows draws them there,
// each the image fitted to that size. Windows asks for a 64 px large icon at
// 192 DPI, which has no image of its own: it scales one, as it chooses, so
// only its size is asked.
TEST(Icon, LoadAppIconsTakesTheImagesFittedToTheWindowsDpi) {
  const Resources exe;
  ASSERT_NE(exe.module, nullptr) << "cannot open Vardigo.exe: error " << GetLastError();
  std::map<int, Picture> images = ImagesOf(exe);
  ASSERT_EQ(images.size(), kFittedSizes.size());
  const struct {
    int dpi;
    win32::IconSizes sizes;
  } cases[] = {{96, {32, 16}}, {120, {40, 20}}, {144, {48, 24}}, {192, {64, 32}}};
  for (const auto& [dpi, sizes] : cases) {
    SCOPED_TRACE(testing::Message() << dpi << " DPI");
    EXPECT_EQ(win32::IconSizesAt(dpi), sizes) << "as this Windows gives them";
    EXPECT_EQ(win32::IconSizesAt(dpi, nullptr), sizes) << "where Windows cannot say";
    const win32::AppIcons icons = win32::LoadAppIcons(exe.module, kIconId, dpi);
    ASSERT_NE(icons.largeIcon, nullptr);
    ASSERT_NE(icons.smallIcon, nullptr);
    EXPECT_EQ(IconWidth(icons.smallIcon), sizes.smallIcon);
    EXPECT_EQ(IconWidth(icons.largeIcon), sizes.largeIcon);
    EXPECT_EQ(Drawn(icons.smallIcon, sizes.smallIcon), images[sizes.smallIcon]);
    if (sizes.largeIcon <= 48) {
      EXPECT_EQ(Drawn(icons.largeIcon, sizes.largeIcon), images[sizes.largeIcon]);
    }
    DestroyIcon(icons.largeIcon);
    DestroyIcon(icons.smallIcon);
  }
}

// The window wears the icons fitted to its DPI, and again after it moves to a
// monitor of another; the notification area is handed the small one.
TEST(Icon, AWindowWearsTheIconsOfItsDpiAndChangesThemWithIt) {
  const Resources exe;
  ASSERT_NE(exe.module, nullptr) << "cannot open Vardigo.exe: error " << GetLastError();
  win32::Win32MainWindow window(GetModuleHandleW(nullptr), ui::kForm1Spec,
                                LoadIconW(nullptr, IDI_APPLICATION));
  window.SetIcons(exe.module, kIconId);
  ASSERT_EQ(window.Create(), std::nullopt);
  const auto worn = [&](WPARAM which) {
    return reinterpret_cast<HICON>(SendMessageW(window.Hwnd(), WM_GETICON, which, 0));
  };
  HICON before = worn(ICON_SMALL);
  ASSERT_NE(before, nullptr);
  EXPECT_EQ(IconWidth(before), win32::IconSizesAt(96).smallIcon);
  EXPECT_EQ(IconWidth(worn(ICON_BIG)), win32::IconSizesAt(96).largeIcon);
  EXPECT_EQ(reinterpret_cast<HICON>(window.IconHandle()), before);

  RECT now;
  GetWindowRect(window.Hwnd(), &now);
  SendMessageW(window.Hwnd(), WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&now));
  HICON after = worn(ICON_SMALL);
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(IconWidth(after), 24);
  EXPECT_EQ(IconWidth(worn(ICON_BIG)), 48);
  EXPECT_EQ(reinterpret_cast<HICON>(window.IconHandle()), after);
  ICONINFO gone{};
  EXPECT_FALSE(GetIconInfo(before, &gone)) << "the icon worn at 96 DPI was kept";
}

}  // namespace
