#include "documents/recognition.hpp"

#include <leptonica/allheaders.h>
#include <libheif/heif.h>
#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-global.h>
#include <poppler/cpp/poppler-image.h>
#include <poppler/cpp/poppler-page-renderer.h>
#include <poppler/cpp/poppler-page.h>
#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <mutex>
#include <semaphore>
#include <stdexcept>
#include <vector>

namespace qv::documents {

namespace {

// Characters a PDF's text layer must hold before it counts as text rather than a scan.
constexpr std::size_t min_text_layer = 40;
// Longest side a page is recognised at: A4 at 300 dpi. Larger photos are scaled down first, which
// bounds both memory and recognition time without losing legibility.
constexpr int recognition_side = 3508;
// A page side in points beyond which a PDF page is not a paper document (200 inches).
constexpr double max_page_points = 14400;
// Documents recognised at the same time; each holds a recogniser and up to a decoded photo.
constexpr int parallel_documents = 2;
// How long a request waits for a free recogniser before it is told to come back later.
constexpr auto recogniser_wait = std::chrono::seconds(15);

struct PixFree {
    void operator()(Pix* pix) const { pixDestroy(&pix); }
};
using PixPtr = std::unique_ptr<Pix, PixFree>;

void quiet_libraries() {
    static std::once_flag once;
    std::call_once(once, [] {
        setMsgSeverity(L_SEVERITY_NONE);
        poppler::set_debug_error_function([](const std::string&, void*) {}, nullptr);
    });
}

// Recognisers are costly to load (the German model), so a few are kept and lent out; the semaphore
// also caps how many documents are decoded at once, which bounds the server's memory.
class Recognisers {
public:
    struct Lease {
        Recognisers* owner;
        std::unique_ptr<tesseract::TessBaseAPI> api;
        Lease(Recognisers* o, std::unique_ptr<tesseract::TessBaseAPI> a) : owner(o), api(std::move(a)) {}
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        ~Lease() { owner->give_back(std::move(api)); }
    };

    std::unique_ptr<Lease> borrow() {
        if (!free_.try_acquire_for(recogniser_wait)) return nullptr;
        std::unique_ptr<tesseract::TessBaseAPI> api;
        {
            std::lock_guard lock(mutex_);
            if (!idle_.empty()) {
                api = std::move(idle_.back());
                idle_.pop_back();
            }
        }
        if (!api) {
            try {
                api = load();
            } catch (...) {
                free_.release();
                throw;
            }
        }
        return std::make_unique<Lease>(this, std::move(api));
    }

private:
    static std::unique_ptr<tesseract::TessBaseAPI> load() {
        auto api = std::make_unique<tesseract::TessBaseAPI>();
        if (api->Init(nullptr, "deu", tesseract::OEM_LSTM_ONLY) != 0)
            throw std::runtime_error("the German recognition data (tesseract-ocr-deu) is not installed");
        api->SetVariable("debug_file", "/dev/null");
        // One block of rows: a statement's amounts stay on the row of their label.
        api->SetPageSegMode(tesseract::PSM_SINGLE_BLOCK);
        return api;
    }

    void give_back(std::unique_ptr<tesseract::TessBaseAPI> api) {
        api->Clear();
        {
            std::lock_guard lock(mutex_);
            idle_.push_back(std::move(api));
        }
        free_.release();
    }

    std::mutex mutex_;
    std::vector<std::unique_ptr<tesseract::TessBaseAPI>> idle_;
    std::counting_semaphore<parallel_documents> free_{parallel_documents};
};

Recognisers& recognisers() {
    static Recognisers instance;
    return instance;
}

const auto* bytes_of(std::string_view data) {
    return reinterpret_cast<const l_uint8*>(data.data());
}

// JPEG and PNG to 8-bit grey. Large JPEGs are decoded at a reduced size right away.
PixPtr decode_image(std::string_view data, const FileType& type, const RecognitionLimits& limits) {
    l_int32 format = 0, w = 0, h = 0, bps = 0, spp = 0, colormap = 0;
    if (pixReadHeaderMem(bytes_of(data), data.size(), &format, &w, &h, &bps, &spp, &colormap) != 0 ||
        w <= 0 || h <= 0)
        return nullptr;
    const auto pixels = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    PixPtr pix;
    if (type.media_type == "image/jpeg") {
        int reduction = 1;
        while (reduction < 8 && std::max(w, h) / (reduction * 2) >= recognition_side) reduction *= 2;
        if (pixels / (static_cast<std::size_t>(reduction) * reduction) > limits.max_pixels) return nullptr;
        l_int32 warnings = 0;
        pix.reset(
            pixReadMemJpeg(bytes_of(data), data.size(), 0, reduction, &warnings, L_JPEG_READ_LUMINANCE));
    } else {
        if (pixels > limits.max_pixels) return nullptr;
        pix.reset(pixReadMemPng(bytes_of(data), data.size()));
    }
    if (!pix) return nullptr;
    return PixPtr(pixConvertTo8(pix.get(), 0));
}

PixPtr decode_heic(std::string_view data, const RecognitionLimits& limits) {
    std::unique_ptr<heif_context, void (*)(heif_context*)> context(heif_context_alloc(), heif_context_free);
    if (heif_context_read_from_memory_without_copy(context.get(), data.data(), data.size(), nullptr).code !=
        heif_error_Ok)
        return nullptr;
    heif_image_handle* raw_handle = nullptr;
    if (heif_context_get_primary_image_handle(context.get(), &raw_handle).code != heif_error_Ok)
        return nullptr;
    std::unique_ptr<heif_image_handle, void (*)(const heif_image_handle*)> handle(raw_handle,
                                                                                  heif_image_handle_release);
    const auto w = heif_image_handle_get_width(handle.get());
    const auto h = heif_image_handle_get_height(handle.get());
    if (w <= 0 || h <= 0 || static_cast<std::size_t>(w) * static_cast<std::size_t>(h) > limits.max_pixels)
        return nullptr;
    heif_image* raw_image = nullptr;
    if (heif_decode_image(handle.get(), &raw_image, heif_colorspace_monochrome, heif_chroma_monochrome,
                          nullptr)
            .code != heif_error_Ok)
        return nullptr;
    std::unique_ptr<heif_image, void (*)(const heif_image*)> image(raw_image, heif_image_release);
    int stride = 0;
    const auto* plane = heif_image_get_plane_readonly(image.get(), heif_channel_Y, &stride);
    const auto pw = heif_image_get_width(image.get(), heif_channel_Y);
    const auto ph = heif_image_get_height(image.get(), heif_channel_Y);
    if (!plane || pw <= 0 || ph <= 0) return nullptr;
    PixPtr pix(pixCreate(pw, ph, 8));
    if (!pix) return nullptr;
    for (int y = 0; y < ph; ++y) {
        auto* line = pixGetData(pix.get()) + y * pixGetWpl(pix.get());
        for (int x = 0; x < pw; ++x) SET_DATA_BYTE(line, x, plane[y * stride + x]);
    }
    return pix;
}

// Grey page to what the recogniser reads best: about A4 at 300 dpi, even background, straight, black
// on white.
PixPtr prepare(PixPtr grey) {
    const auto w = pixGetWidth(grey.get());
    const auto h = pixGetHeight(grey.get());
    const auto side = std::max(w, h);
    if (side > recognition_side) {
        const auto scale = static_cast<float>(recognition_side) / static_cast<float>(side);
        grey.reset(pixScale(grey.get(), scale, scale));
        if (!grey) return nullptr;
    }
    PixPtr even(pixBackgroundNormSimple(grey.get(), nullptr, nullptr));
    if (!even) even.reset(pixClone(grey.get()));
    grey.reset();
    PixPtr straight(pixFindSkewAndDeskew(even.get(), 0, nullptr, nullptr));
    if (!straight) straight = std::move(even);
    even.reset();
    Pix* binary = nullptr;
    if (pixOtsuAdaptiveThreshold(straight.get(), 2000, 2000, 0, 0, 0.1f, nullptr, &binary) != 0 || !binary)
        return straight;
    return PixPtr(binary);
}

std::variant<std::string, TextProblem> recognise(tesseract::TessBaseAPI& api, PixPtr grey,
                                                 const RecognitionLimits& limits) {
    if (!grey) return TextProblem::unreadable;
    auto page = prepare(std::move(grey));
    if (!page) return TextProblem::unreadable;
    api.SetImage(page.get());
    api.SetSourceResolution(300);
    tesseract::ETEXT_DESC monitor;
    monitor.set_deadline_msecs(static_cast<std::int32_t>(limits.time_per_document.count()));
    const auto failed = api.Recognize(&monitor) != 0;
    if (monitor.deadline_exceeded()) return TextProblem::timed_out;
    if (failed) return TextProblem::unreadable;
    std::unique_ptr<char[]> text(api.GetUTF8Text());
    return text ? std::string(text.get()) : std::string();
}

// A page rendered to 8-bit grey at up to 300 dpi, fewer for large pages so the bitmap stays bounded.
PixPtr render_page(const poppler::page& page, const RecognitionLimits& limits) {
    const auto box = page.page_rect(poppler::media_box);
    if (!(box.width() > 0 && box.height() > 0 && box.width() <= max_page_points &&
          box.height() <= max_page_points))
        return nullptr;
    const double longest_inches = std::max(box.width(), box.height()) / 72.0;
    double dpi = std::min(300.0, recognition_side / longest_inches);
    const double pixels_at = (box.width() / 72.0 * dpi) * (box.height() / 72.0 * dpi);
    if (pixels_at > static_cast<double>(limits.max_pixels))
        dpi *= std::sqrt(static_cast<double>(limits.max_pixels) / pixels_at);
    poppler::page_renderer renderer;
    renderer.set_render_hint(poppler::page_renderer::antialiasing, true);
    renderer.set_render_hint(poppler::page_renderer::text_antialiasing, true);
    renderer.set_image_format(poppler::image::format_gray8);
    auto image = renderer.render_page(&page, dpi, dpi);
    if (!image.is_valid() || image.format() != poppler::image::format_gray8) return nullptr;
    PixPtr pix(pixCreate(image.width(), image.height(), 8));
    if (!pix) return nullptr;
    const auto* rows = image.const_data();
    for (int y = 0; y < image.height(); ++y) {
        auto* line = pixGetData(pix.get()) + y * pixGetWpl(pix.get());
        const auto* row = reinterpret_cast<const unsigned char*>(rows + y * image.bytes_per_row());
        for (int x = 0; x < image.width(); ++x) SET_DATA_BYTE(line, x, row[x]);
    }
    return pix;
}

std::variant<std::string, TextProblem> pdf_text(tesseract::TessBaseAPI& api, std::string_view data,
                                                const RecognitionLimits& limits) {
    if (data.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return TextProblem::unreadable;
    std::unique_ptr<poppler::document> document(
        poppler::document::load_from_raw_data(data.data(), static_cast<int>(data.size())));
    if (!document || document->is_locked()) return TextProblem::unreadable;
    const auto pages = document->pages();
    if (pages < 1) return TextProblem::unreadable;
    if (pages > 1) return TextProblem::several_pages;
    std::unique_ptr<poppler::page> page(document->create_page(0));
    if (!page) return TextProblem::unreadable;
    const auto box = page->page_rect(poppler::media_box);
    if (!(box.width() > 0 && box.height() > 0 && box.width() <= max_page_points &&
          box.height() <= max_page_points))
        return TextProblem::unreadable;
    const auto bytes = page->text(poppler::rectf(), poppler::page::physical_layout).to_utf8();
    std::string text(bytes.begin(), bytes.end());
    const auto letters = std::count_if(text.begin(), text.end(), [](char c) { return c > ' '; });
    if (static_cast<std::size_t>(letters) >= min_text_layer) return text;
    // No text layer: a scan saved as PDF.
    return recognise(api, render_page(*page, limits), limits);
}

}  // namespace

std::variant<std::string, TextProblem> document_text(std::string_view bytes, const FileType& type,
                                                     const RecognitionLimits& limits) {
    quiet_libraries();
    const bool image = type.media_type == "image/jpeg" || type.media_type == "image/png";
    const bool heic = type.media_type == "image/heic" && heif_have_decoder_for_format(heif_compression_HEVC);
    if (!image && !heic && type.media_type != "application/pdf") return TextProblem::unsupported_type;
    // Taken before anything is decoded, so that at most a few documents occupy memory at once.
    auto lease = recognisers().borrow();
    if (!lease) return TextProblem::busy;
    auto& api = *lease->api;
    if (heic) return recognise(api, decode_heic(bytes, limits), limits);
    if (image) return recognise(api, decode_image(bytes, type, limits), limits);
    return pdf_text(api, bytes, limits);
}

}  // namespace qv::documents
