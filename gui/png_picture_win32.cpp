// A picture from a PNG resource, decoded with the system's imaging codecs
// when first drawn, and resampled by area where it is drawn at another size.
#include "gui/png_picture_win32.h"

#include <wincodec.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "gui/picture_resampling.h"
#include "gui/png_header.h"
#include "win/module.h"

namespace pagelift::gui {
namespace {

std::optional<PngPicture::Source> FindSource(const std::wstring& name) {
  const std::string_view bytes =
      ResourceBytes(GetModuleHandleW(nullptr), name.c_str(), MAKEINTRESOURCEW(10) /* RT_RCDATA */);
  if (bytes.empty()) return std::nullopt;
  const std::optional<PngSize> size = ReadPngSize(bytes);
  if (!size) return std::nullopt;
  return PngPicture::Source{reinterpret_cast<const BYTE*>(bytes.data()),
                            static_cast<DWORD>(bytes.size()), size->width, size->height};
}

// The codecs' own converter, reached through the factory, so that the
// program needs nothing of their DLL until a picture is drawn.
std::optional<Pixels> Decode(const PngPicture::Source& source) {
  ComPtr<IWICImagingFactory> factory;
  ComPtr<IWICStream> stream;
  ComPtr<IWICBitmapDecoder> decoder;
  ComPtr<IWICBitmapFrameDecode> frame;
  ComPtr<IWICFormatConverter> converter;
  UINT width = 0, height = 0;
  if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                              IID_IWICImagingFactory, reinterpret_cast<void**>(factory.Out()))) ||
      FAILED(factory->CreateStream(stream.Out())) ||
      // The stream only reads the bytes; its call takes them as writable.
      // NOLINTNEXTLINE(cppcoreguidelines-pro-type-const-cast)
      FAILED(stream->InitializeFromMemory(const_cast<BYTE*>(source.bytes), source.size)) ||
      FAILED(factory->CreateDecoderFromStream(stream.get(), nullptr, WICDecodeMetadataCacheOnLoad,
                                              decoder.Out())) ||
      FAILED(decoder->GetFrame(0, frame.Out())) ||
      FAILED(factory->CreateFormatConverter(converter.Out())) ||
      FAILED(converter->Initialize(frame.get(), GUID_WICPixelFormat32bppPBGRA,
                                   WICBitmapDitherTypeNone, nullptr, 0.0,
                                   WICBitmapPaletteTypeCustom)) ||
      FAILED(converter->GetSize(&width, &height)) || static_cast<int>(width) != source.width ||
      static_cast<int>(height) != source.height) {
    return std::nullopt;
  }
  Pixels pixels{source.width, source.height,
                std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height)};
  if (FAILED(converter->CopyPixels(nullptr, width * 4, width * height * 4,
                                   reinterpret_cast<BYTE*>(pixels.values.data())))) {
    return std::nullopt;
  }
  return pixels;
}

GdiObject<HBITMAP> BitmapOf(const Pixels& pixels) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = pixels.width;
  info.bmiHeader.biHeight = -pixels.height;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  GdiObject<HBITMAP> bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (bitmap) {
    std::copy(pixels.values.begin(), pixels.values.end(), static_cast<std::uint32_t*>(bits));
  }
  return bitmap;
}

}  // namespace

bool PngPicture::LoadResource(const std::wstring& name) {
  *this = PngPicture();
  const std::optional<Source> own = FindSource(name);
  if (!own) return false;
  own_ = *own;
  if (const std::optional<Source> large = FindSource(name + L"_LARGE")) large_ = *large;
  return true;
}

void PngPicture::Draw(HDC dc, int x, int y, int width, int height) const {
  if (Empty() || width <= 0 || height <= 0) return;
  if (!drawn_.tried || drawn_.width != width || drawn_.height != height) {
    drawn_ = {};
    drawn_.width = width;
    drawn_.height = height;
    drawn_.tried = true;
    // Its own size as it is; any other from the largest picture there is,
    // or from its own should that one not decode.
    const bool own_size = width == Width() && height == Height();
    std::optional<Pixels> pixels;
    if (!own_size && large_.bytes) pixels = Decode(large_);
    if (!pixels) pixels = Decode(own_);
    if (pixels) {
      if (pixels->width != width || pixels->height != height) {
        *pixels = Resampled(*pixels, width, height);
      }
      drawn_.bitmap = BitmapOf(*pixels);
    }
  }
  if (!drawn_.bitmap) return;
  const MemoryDc memory(CreateCompatibleDC(dc));
  const SelectedObject selected(memory.get(), drawn_.bitmap.get());
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  GdiAlphaBlend(dc, x, y, width, height, memory.get(), 0, 0, width, height, blend);
}

}  // namespace pagelift::gui
