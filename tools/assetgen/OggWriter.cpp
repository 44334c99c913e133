// libvorbisenc in variable-bit-rate mode, pages written straight to the file.
#include "OggWriter.hpp"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// Encodes one or two channels of float samples into an Ogg Vorbis file. Both public functions end
// in WriteOgg, which owns the file handle and lends it to a VorbisEncoder. The encoder's
// constructor writes the three header packets; Encode then feeds the samples in chunks, and Drain
// turns finished blocks into packets, packets into pages and pages into file bytes. Encode also
// ends the stream, so an encoder serves for one call. Failures surface as exceptions.
constexpr int kStreamSerial = 0x564c4b52;  // "VLKR": any constant keeps the bytes stable
// Bounds each analysis buffer: 10000 frames go in as 4096, 4096 and 1808.
constexpr int kChunkFrames = 4096;

using FileHandle = std::unique_ptr<FILE, int (*)(FILE*)>;

class VorbisEncoder {
public:
    VorbisEncoder(FILE* file, int channels, float quality) : file(file) {
        vorbis_info_init(&info);
        if (vorbis_encode_init_vbr(&info, channels, kSampleRate, quality) != 0) {
            // The destructor does not run when the constructor throws, so info is cleared here.
            vorbis_info_clear(&info);
            throw std::runtime_error("vorbis encoder refused the settings");
        }
        vorbis_comment_init(&comment);
        vorbis_comment_add_tag(&comment, "TITLE", "VELKORA");
        vorbis_analysis_init(&dsp, &info);
        vorbis_block_init(&dsp, &block);
        ogg_stream_init(&stream, kStreamSerial);
        WriteHeaders();
    }

    ~VorbisEncoder() {
        // Reverse order of set-up: the block refers to dsp and dsp refers to info, so info must
        // outlive both.
        ogg_stream_clear(&stream);
        vorbis_block_clear(&block);
        vorbis_dsp_clear(&dsp);
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }

    VorbisEncoder(const VorbisEncoder&) = delete;
    VorbisEncoder& operator=(const VorbisEncoder&) = delete;

    void Encode(const std::vector<const Samples*>& channels) {
        // The first channel sets the length for all, so the others must hold at least as many
        // frames.
        const size_t frames = channels.front()->size();
        for (size_t start = 0; start < frames; start += kChunkFrames) {
            const int count = static_cast<int>(std::min<size_t>(kChunkFrames, frames - start));
            // libvorbis owns this buffer: one separate float array per channel, not interleaved.
            float** buffer = vorbis_analysis_buffer(&dsp, count);
            for (size_t c = 0; c < channels.size(); ++c) {
                std::copy_n(channels[c]->data() + start, count, buffer[c]);
            }
            vorbis_analysis_wrote(&dsp, count);
            Drain();
        }
        // A count of zero tells libvorbis that the input has ended, which lets the last Drain
        // bring out the remaining blocks and mark the final packet.
        vorbis_analysis_wrote(&dsp, 0);
        Drain();
        ogg_page page;
        while (ogg_stream_flush(&stream, &page) != 0) WritePage(page);
    }

private:
    void WriteHeaders() {
        ogg_packet identification, commentPacket, codebooks;
        vorbis_analysis_headerout(&dsp, &comment, &identification, &commentPacket, &codebooks);
        ogg_stream_packetin(&stream, &identification);
        ogg_stream_packetin(&stream, &commentPacket);
        ogg_stream_packetin(&stream, &codebooks);
        // Ogg Vorbis wants the audio to begin on a fresh page after the three headers.
        ogg_page page;
        while (ogg_stream_flush(&stream, &page) != 0) WritePage(page);
    }

    void Drain() {
        ogg_packet packet;
        ogg_page page;
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            // No packet is taken here, because the bitrate manager below hands them out.
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) WritePage(page);
            }
        }
    }

    void WritePage(const ogg_page& page) {
        const bool ok =
            std::fwrite(page.header, 1, page.header_len, file) ==
                static_cast<size_t>(page.header_len) &&
            std::fwrite(page.body, 1, page.body_len, file) == static_cast<size_t>(page.body_len);
        if (!ok) throw std::runtime_error("could not write an ogg page");
    }

    // Borrowed: WriteOgg's FileHandle closes it after the encoder is gone.
    FILE* file;
    vorbis_info info{};
    vorbis_comment comment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    ogg_stream_state stream{};
};

void WriteOgg(const std::string& path, const std::vector<const Samples*>& channels, float quality) {
    FileHandle file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file) throw std::runtime_error("cannot open " + path + " for writing");
    {
        VorbisEncoder encoder(file.get(), static_cast<int>(channels.size()), quality);
        encoder.Encode(channels);
    }
    // The handle's deleter discards the result of fclose, so buffered write errors have to be
    // caught here.
    if (std::fflush(file.get()) != 0) throw std::runtime_error("cannot write " + path);
}

}  // namespace

void WriteOggMono(const std::string& path, const Samples& mono, float quality) {
    WriteOgg(path, {&mono}, quality);
}

void WriteOggStereo(const std::string& path, const Samples& left, const Samples& right,
                    float quality) {
    if (left.size() != right.size()) throw std::invalid_argument("stereo channels differ");
    WriteOgg(path, {&left, &right}, quality);
}
