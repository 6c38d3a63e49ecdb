// FFmpeg, opened the first time a program opens a movie: a program that plays none neither
// loads nor needs its libraries. The functions movies use, looked up in the libraries of the
// major versions the runtime was built with.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/mem.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace vexil::graphics {

// clang-format off
#define VEXIL_FFMPEG_FUNCTIONS(F) \
    F(av_channel_layout_default) \
    F(av_dict_free) \
    F(av_dict_set) \
    F(av_find_best_stream) \
    F(av_frame_alloc) \
    F(av_frame_free) \
    F(av_frame_unref) \
    F(av_free) \
    F(av_log_set_level) \
    F(av_malloc) \
    F(av_packet_alloc) \
    F(av_packet_free) \
    F(av_packet_unref) \
    F(av_read_frame) \
    F(av_strerror) \
    F(avcodec_alloc_context3) \
    F(avcodec_find_decoder) \
    F(avcodec_free_context) \
    F(avcodec_open2) \
    F(avcodec_parameters_to_context) \
    F(avcodec_receive_frame) \
    F(avcodec_send_packet) \
    F(avformat_alloc_context) \
    F(avformat_close_input) \
    F(avformat_find_stream_info) \
    F(avformat_open_input) \
    F(avio_closep) \
    F(avio_open2) \
    F(swr_alloc) \
    F(swr_close) \
    F(swr_config_frame) \
    F(swr_convert_frame) \
    F(swr_free) \
    F(sws_freeContext) \
    F(sws_getCoefficients) \
    F(sws_getContext) \
    F(sws_scale) \
    F(sws_setColorspaceDetails)
// clang-format on

struct FfmpegLibrary {
#define VEXIL_FFMPEG_POINTER(name) decltype(&::name) name = nullptr;
    VEXIL_FFMPEG_FUNCTIONS(VEXIL_FFMPEG_POINTER)
#undef VEXIL_FFMPEG_POINTER
};

// The library, loaded on the first call; null when it can't be (then a debug run gets one
// warning line on standard error naming what is missing, and every later call is null too).
const FfmpegLibrary* ffmpeg();

}  // namespace vexil::graphics
