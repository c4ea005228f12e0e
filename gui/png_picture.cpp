// A picture from a PNG resource, decoded with the system's imaging codecs
// when first drawn.
#include "gui/png_picture.h"

#include <wincodec.h>

#include <utility>

#include "gui/png_header.h"

namespace pagelift::gui {

// Finds a PNG resource and takes its size from the header at once, putting off the decoding until
// the first drawing. LoadResource fills the byte pointer, length and size that Decode later reads.
// Draw calls Decode once, keeps the bitmap it makes, and blends that bitmap onto the target at
// every later call.
bool PngPicture::LoadResource(const std::wstring& name) {
  *this = PngPicture();
  HMODULE module = GetModuleHandleW(nullptr);
  HRSRC found = FindResourceW(module, name.c_str(), MAKEINTRESOURCEW(10) /* RT_RCDATA */);
  HGLOBAL loaded = found ? ::LoadResource(module, found) : nullptr;
  auto* bytes = loaded ? static_cast<BYTE*>(LockResource(loaded)) : nullptr;
  if (!bytes) return false;
  const DWORD length = SizeofResource(module, found);
  const std::optional<PngSize> size =
      ReadPngSize(std::string_view(reinterpret_cast<const char*>(bytes), length));
  if (!size) return false;
  // Fields are set only after every check has passed, so a failed load leaves the null pointer by
  // which Empty tells that there is no picture.
  bytes_ = bytes;
  size_ = length;
  width_ = size->width;
  height_ = size->height;
  return true;
}

// The codecs' own converter, reached through the factory, so that the
// program needs nothing of their DLL until a picture is drawn.
void PngPicture::Decode() const {
  // Set before any step that can fail: a picture that does not decode is tried once, not again at
  // every paint.
  decoded_ = true;
  ComPtr<IWICImagingFactory> factory;
  ComPtr<IWICStream> stream;
  ComPtr<IWICBitmapDecoder> decoder;
  ComPtr<IWICBitmapFrameDecode> frame;
  ComPtr<IWICFormatConverter> converter;
  UINT width = 0, height = 0;
  // Each call needs the object made by the one before it, and the first failure ends the chain.
  // COM must already be initialised on this thread. The final size test matters because the bitmap
  // is made from the header's size but filled by the codec's.
  if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                              IID_IWICImagingFactory, reinterpret_cast<void**>(factory.Out()))) ||
      FAILED(factory->CreateStream(stream.Out())) ||
      FAILED(stream->InitializeFromMemory(bytes_, size_)) ||
      FAILED(factory->CreateDecoderFromStream(stream.get(), nullptr, WICDecodeMetadataCacheOnLoad,
                                              decoder.Out())) ||
      FAILED(decoder->GetFrame(0, frame.Out())) ||
      FAILED(factory->CreateFormatConverter(converter.Out())) ||
      FAILED(converter->Initialize(frame.get(), GUID_WICPixelFormat32bppPBGRA,
                                   WICBitmapDitherTypeNone, nullptr, 0.0,
                                   WICBitmapPaletteTypeCustom)) ||
      FAILED(converter->GetSize(&width, &height)) || static_cast<int>(width) != width_ ||
      static_cast<int>(height) != height_) {
    return;
  }
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width_;
  info.bmiHeader.biHeight = -height_;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* pixels = nullptr;
  GdiObject<HBITMAP> bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pixels, nullptr, 0));
  if (!bitmap) return;
  // Rows of 32-bit pixels need no padding: a 10 x 5 picture has 40 bytes a row and 200 in all.
  if (FAILED(converter->CopyPixels(nullptr, width * 4, width * height * 4,
                                   static_cast<BYTE*>(pixels)))) {
    return;
  }
  bitmap_ = std::move(bitmap);
}

void PngPicture::Draw(HDC dc, int x, int y) const {
  if (!decoded_ && !Empty()) Decode();
  if (!bitmap_) return;
  const MemoryDc memory(CreateCompatibleDC(dc));
  const SelectedObject selected(memory.get(), bitmap_.get());
  // The constant alpha of 255 leaves each pixel's own alpha in charge. AC_SRC_ALPHA expects
  // premultiplied colours, hence the PBGRA format in Decode.
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  GdiAlphaBlend(dc, x, y, width_, height_, memory.get(), 0, 0, width_, height_, blend);
}

}  // namespace pagelift::gui
