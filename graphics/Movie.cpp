// Movies over FFmpeg (loaded by the first movie, FfmpegLibrary): libavformat reads the
// container, libavcodec decodes, libswscale converts frames into the canvas's pixel format and
// libswresample turns the sound into the mixer's 16-bit stereo frames.
#include "graphics/Movie.h"

#include <cstring>
#include <vector>

#include "graphics/Canvas.h"
#include "graphics/FfmpegLibrary.h"
#include "graphics/GraphicsDriver.h"
#include "graphics/MovieSound.h"
#include "sys/LoadFailure.h"

namespace vexil::graphics {
namespace {

// FFmpeg once a movie has found it loaded.
const FfmpegLibrary& ff() { return *ffmpeg(); }

// Notes FFmpeg's reason for a failed open (the warning of a debug run); false.
bool noteFailure(int error) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    ff().av_strerror(error, text, sizeof text);
    sys::noteLoadFailure(text);
    return false;
}

// A movie reads its own file and nothing else: demuxers that follow references to other files
// or addresses (playlists, concatenation lists, external data references) get none, whether
// they open them through the context's callback or as inputs of their own (which inherit the
// protocol whitelist).
int refuseNestedOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) { return AVERROR(EPERM); }

AVCodecContext* openDecoder(const AVStream& stream) {
    const AVCodec* codec = ff().avcodec_find_decoder(stream.codecpar->codec_id);
    if (!codec) return nullptr;
    AVCodecContext* context = ff().avcodec_alloc_context3(codec);
    if (!context || ff().avcodec_parameters_to_context(context, stream.codecpar) < 0 ||
        ff().avcodec_open2(context, codec, nullptr) < 0) {
        ff().avcodec_free_context(&context);
        return nullptr;
    }
    return context;
}

// What a scaler was made for.
struct ScalerKey {
    int width = 0, height = 0, format = -1, colorspace = -1, range = -1;
    bool operator==(const ScalerKey&) const = default;
};

}  // namespace

struct Movie::Decoder {
    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    int videoStream = -1, audioStream = -1;
    AVFrame* frame = ff().av_frame_alloc();
    AVFrame* soundFrame = ff().av_frame_alloc();
    AVPacket* packet = ff().av_packet_alloc();

    SwsContext* scaler = nullptr;
    ScalerKey scalerKey;
    uint8_t* staging = nullptr;  // the scaled frame, padded for the scaler's wide stores
    size_t stagingSize = 0;

    SwrContext* resampler = nullptr;
    std::unique_ptr<MovieSound> sound;

    ~Decoder() {
        sound.reset();
        ff().swr_free(&resampler);
        ff().sws_freeContext(scaler);
        ff().av_free(staging);
        ff().av_packet_free(&packet);
        ff().av_frame_free(&soundFrame);
        ff().av_frame_free(&frame);
        ff().avcodec_free_context(&audio);
        ff().avcodec_free_context(&video);
        ff().avformat_close_input(&format);
        ff().avio_closep(&io);
    }

    bool open(const std::string& path) {
        if (!frame || !soundFrame || !packet) return false;
        AVDictionary* options = nullptr;
        ff().av_dict_set(&options, "protocol_whitelist", "file", 0);
        const int opened = ff().avio_open2(&io, ("file:" + path).c_str(), AVIO_FLAG_READ, nullptr, &options);
        ff().av_dict_free(&options);
        if (opened < 0) return noteFailure(opened);
        format = ff().avformat_alloc_context();
        if (!format) return false;
        format->pb = io;
        format->flags |= AVFMT_FLAG_CUSTOM_IO;
        format->io_open = refuseNestedOpen;
        ff().av_dict_set(&options, "protocol_whitelist", "none", 0);  // names no protocol
        const int demuxed =
            ff().avformat_open_input(&format, path.c_str(), nullptr, &options);  // frees `format` on failure
        ff().av_dict_free(&options);
        if (demuxed < 0) return noteFailure(demuxed);
        if (ff().avformat_find_stream_info(format, nullptr) < 0) return false;
        videoStream = ff().av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (videoStream < 0) {
            sys::noteLoadFailure("the file holds no video");
            return false;
        }
        video = openDecoder(*format->streams[videoStream]);
        return video != nullptr;
    }

    // The sound goes to the audio driver when there is one; without it the movie is silent.
    void openSound() {
        audioStream = ff().av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, videoStream, nullptr, 0);
        if (audioStream >= 0) {
            audio = openDecoder(*format->streams[audioStream]);
            if (audio) sound = MovieSound::start();
        }
        if (!sound) {
            ff().avcodec_free_context(&audio);
            audioStream = -1;
        }
        for (unsigned i = 0; i < format->nb_streams; ++i)
            if (int(i) != videoStream && int(i) != audioStream) format->streams[i]->discard = AVDISCARD_ALL;
    }

    int width() const { return format->streams[videoStream]->codecpar->width; }
    int height() const { return format->streams[videoStream]->codecpar->height; }

    // Decodes up to the next video frame and converts it into `canvas`; false at the end of the
    // stream or on an error.
    bool decodeFrame(Canvas& canvas) {
        for (;;) {
            int result = ff().avcodec_receive_frame(video, frame);
            if (result == 0) {
                const bool converted = convert(canvas);
                ff().av_frame_unref(frame);
                return converted;
            }
            if (result != AVERROR(EAGAIN)) return false;
            if (ff().av_read_frame(format, packet) < 0) {
                // End of the file (or of what could be read of it): drain the decoder.
                if (ff().avcodec_send_packet(video, nullptr) < 0) return false;
                continue;
            }
            if (packet->stream_index == videoStream) {
                result = ff().avcodec_send_packet(video, packet);
                ff().av_packet_unref(packet);
                if (result < 0) return false;
            } else {
                if (packet->stream_index == audioStream) decodeSound();
                ff().av_packet_unref(packet);
            }
        }
    }

    // Scales the frame to 32-bit RGB (exact for RGB sources), then stores it in the canvas's
    // format, so the colours land as every other drawing puts them.
    bool convert(Canvas& canvas) {
        if (frame->width <= 0 || frame->height <= 0) return false;
        const ScalerKey key{frame->width, frame->height, frame->format, frame->colorspace, frame->color_range};
        if (!scaler || !(key == scalerKey)) {
            ff().sws_freeContext(scaler);
            scaler = ff().sws_getContext(frame->width, frame->height, AVPixelFormat(frame->format), canvas.width(),
                                         canvas.height(), AV_PIX_FMT_BGR0, SWS_BILINEAR, nullptr, nullptr, nullptr);
            if (!scaler) return false;
            scalerKey = key;
            const int colorspace = frame->colorspace == AVCOL_SPC_UNSPECIFIED ? SWS_CS_DEFAULT : frame->colorspace;
            ff().sws_setColorspaceDetails(scaler, ff().sws_getCoefficients(colorspace),
                                          frame->color_range == AVCOL_RANGE_JPEG,
                                          ff().sws_getCoefficients(SWS_CS_DEFAULT), 1, 0, 1 << 16, 1 << 16);
        }
        const size_t pitch = (size_t(canvas.width()) * 4 + 63) / 64 * 64;
        const size_t size = pitch * size_t(canvas.height());
        if (stagingSize != size) {
            ff().av_free(staging);
            staging = static_cast<uint8_t*>(ff().av_malloc(size + 256));
            stagingSize = staging ? size : 0;
            if (!staging) return false;
        }
        uint8_t* planes[4] = {staging, nullptr, nullptr, nullptr};
        const int strides[4] = {int(pitch), 0, 0, 0};
        if (ff().sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, planes, strides) <= 0) return false;
        store(canvas, pitch);
        return true;
    }

    void store(Canvas& canvas, size_t pitch) const {
        canvas.syncForCpu();
        const PixelFormat& format = canvas.format();
        const size_t rowBytes = size_t(canvas.width()) * 4;
        for (int y = 0; y < canvas.height(); ++y) {
            const uint8_t* in = staging + size_t(y) * pitch;
            uint8_t* out = canvas.address(0, y);
            if (format == PixelFormat::xrgb8888()) {
                std::memcpy(out, in, rowBytes);
                continue;
            }
            for (int x = 0; x < canvas.width(); ++x, in += 4, out += format.bytesPerPixel())
                format.writePixel(out, 0xFF000000u | PixelFormat::loadRaw(in, 4));
        }
    }

    // Sound problems only silence the movie.
    void decodeSound() {
        if (ff().avcodec_send_packet(audio, packet) < 0) return;
        while (ff().avcodec_receive_frame(audio, frame) == 0) {
            if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
                ff().av_channel_layout_default(&frame->ch_layout, frame->ch_layout.nb_channels);
            ff().av_frame_unref(soundFrame);
            soundFrame->format = AV_SAMPLE_FMT_S16;
            soundFrame->sample_rate = MovieSound::kRate;
            ff().av_channel_layout_default(&soundFrame->ch_layout, MovieSound::kChannels);
            if (!resampler) resampler = ff().swr_alloc();
            int converted = resampler ? ff().swr_convert_frame(resampler, soundFrame, frame) : -1;
            if (converted == AVERROR_INPUT_CHANGED || converted == AVERROR_OUTPUT_CHANGED) {
                ff().swr_close(resampler);
                converted = ff().swr_config_frame(resampler, soundFrame, frame) < 0
                                ? -1
                                : ff().swr_convert_frame(resampler, soundFrame, frame);
            }
            if (converted == 0 && soundFrame->nb_samples > 0)
                sound->queue(reinterpret_cast<const int16_t*>(soundFrame->data[0]), size_t(soundFrame->nb_samples));
            ff().av_frame_unref(frame);
        }
    }
};

std::unique_ptr<Movie> Movie::open(GraphicsDriver& driver, const std::string& path) {
    if (!ffmpeg()) return nullptr;  // OpenMovie gives 0, as for a file it can't play
    auto decoder = std::make_unique<Decoder>();
    if (!decoder->open(path)) return nullptr;
    const int width = decoder->width(), height = decoder->height();
    if (width < 1 || width > Canvas::kMaxSide || height < 1 || height > Canvas::kMaxSide) return nullptr;
    const uint32_t canvas = driver.createCanvas(width, height, 0);
    if (!canvas) return nullptr;
    decoder->openSound();
    return std::unique_ptr<Movie>(new Movie(driver, std::move(decoder), width, height, canvas));
}

Movie::Movie(GraphicsDriver& driver, std::unique_ptr<Decoder> decoder, int width, int height, uint32_t canvas)
    : driver_(driver), decoder_(std::move(decoder)), width_(width), height_(height), canvas_(canvas) {}

Movie::~Movie() {
    decoder_.reset();
    driver_.freeCanvas(canvas_);
}

Canvas* Movie::canvas() const { return driver_.canvas(canvas_); }

bool Movie::nextFrame() {
    if (!playing_) return false;
    Canvas* target = canvas();
    if (target && decoder_->decodeFrame(*target)) {
        target->changed(target->fullRect());
        return true;
    }
    playing_ = false;
    if (decoder_->sound) decoder_->sound->finish();
    return false;
}

}  // namespace vexil::graphics
