// Decoding a PNG resource with the system's imaging codecs, and drawing it.
#include "gui/png_picture.h"

#include <wincodec.h>

#include <utility>

namespace pagelift::gui {

void PngPicture::Reset() {
  bitmap_.reset();
  width_ = height_ = 0;
}

bool PngPicture::LoadResource(const std::wstring& name) {
  Reset();
  HMODULE module = GetModuleHandleW(nullptr);
  HRSRC found = FindResourceW(module, name.c_str(), MAKEINTRESOURCEW(10) /* RT_RCDATA */);
  HGLOBAL loaded = found ? ::LoadResource(module, found) : nullptr;
  auto* bytes = loaded ? static_cast<BYTE*>(LockResource(loaded)) : nullptr;
  if (!bytes) return false;

  ComPtr<IWICImagingFactory> factory;
  ComPtr<IWICStream> stream;
  ComPtr<IWICBitmapDecoder> decoder;
  ComPtr<IWICBitmapFrameDecode> frame;
  ComPtr<IWICBitmapSource> converted;
  if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                              IID_IWICImagingFactory, reinterpret_cast<void**>(factory.Out()))) ||
      FAILED(factory->CreateStream(stream.Out())) ||
      FAILED(stream->InitializeFromMemory(bytes, SizeofResource(module, found))) ||
      FAILED(factory->CreateDecoderFromStream(stream.get(), nullptr, WICDecodeMetadataCacheOnLoad,
                                              decoder.Out())) ||
      FAILED(decoder->GetFrame(0, frame.Out())) ||
      FAILED(WICConvertBitmapSource(GUID_WICPixelFormat32bppPBGRA, frame.get(), converted.Out()))) {
    return false;
  }
  UINT width = 0, height = 0;
  converted->GetSize(&width, &height);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = static_cast<LONG>(width);
  info.bmiHeader.biHeight = -static_cast<LONG>(height);  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* pixels = nullptr;
  GdiObject<HBITMAP> bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pixels, nullptr, 0));
  if (!bitmap) return false;
  if (FAILED(converted->CopyPixels(nullptr, width * 4, width * height * 4,
                                   static_cast<BYTE*>(pixels)))) {
    return false;
  }
  bitmap_ = std::move(bitmap);
  width_ = static_cast<int>(width);
  height_ = static_cast<int>(height);
  return true;
}

void PngPicture::Draw(HDC dc, int x, int y) const {
  if (!bitmap_) return;
  const MemoryDc memory(CreateCompatibleDC(dc));
  const SelectedObject selected(memory.get(), bitmap_.get());
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  AlphaBlend(dc, x, y, width_, height_, memory.get(), 0, 0, width_, height_, blend);
}

}  // namespace pagelift::gui
