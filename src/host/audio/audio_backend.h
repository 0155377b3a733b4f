#pragma once

#include <map>
#include <memory>

namespace host {

class AudioClip;
class AudioMixerGroup;

/// Where sounds are played: SDL_mixer on a real device, or the silent backend (headless
/// runs, tests, machines without sound). One backend is current at a time. The base keeps
/// the playing voices with their group and volume, so a mixer change reaches them.
/// Main thread only.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    /// The backend in use; a silent one until another is chosen.
    static AudioBackend& Current();
    /// Makes backend current (nullptr: a fresh silent one); the old one stops and goes.
    static void Use(std::unique_ptr<AudioBackend> backend);
    /// The program's choice at start: silent when headless, else SDL_mixer, else silent
    /// with a warning; the device is opened on a worker thread: drivers can take a
    /// tenth of a second probing for sound servers and cards, which the first frames should
    /// not wait for. Until the device is taken (TakeOpenedDevice) sounds go to a silent
    /// backend; loops started meanwhile (the music) carry on on the device.
    /// Without threads the open waits for StartUpOver instead, and then opens the device at
    /// one frame's start and moves the loops onto it (decoding the music) at the next.
    /// Call when no other SDL subsystem is being started.
    static void OpenInBackground(bool headless);
    /// Once the background open has finished (or at once when wait), makes its device
    /// current; true when there was one to take. Main thread, once a frame.
    static bool TakeOpenedDevice(bool wait = false);
    /// The first screen is up and takes input: an open held back for it may run now.
    static void StartUpOver();
    /// Back to a silent backend, closing the device (call before SDL shuts down).
    static void Close();

    virtual const char* name() const = 0;

    /// Starts clip through group (nullptr: straight out) at a linear volume (0..1); gives a
    /// voice id, or 0 when nothing could play.
    int Play(const AudioClip& clip, std::shared_ptr<AudioMixerGroup> group, float volume,
             bool loop);
    /// Ends a voice; unknown or finished voices are ignored.
    void Stop(int voice);
    void StopAll();
    bool IsPlaying(int voice) const;
    void SetVolume(int voice, float volume);
    /// The gain a voice has now (its volume through its groups; 0 is silent).
    float VoiceGain(int voice) const;
    /// Recomputes every voice's gain from its groups (after a mixer parameter changed).
    void RefreshGains();

protected:
    virtual bool StartVoice(int voice, const AudioClip& clip, const AudioMixerGroup* group,
                            float gain, bool loop) = 0;
    /// Also called for voices that have finished, to let go of them.
    virtual void StopVoice(int voice) = 0;
    virtual void SetVoiceGain(int voice, float gain) = 0;
    virtual bool VoicePlaying(int voice) const = 0;
    /// Stops every voice; derived destructors call it while they can still play.
    void StopAllVoices();

private:
    struct Voice {
        std::shared_ptr<AudioMixerGroup> group;
        float volume = 1;
        float gain = 1;
        std::shared_ptr<const AudioClip> loop;  ///< kept for loops, to move to another backend
    };
    static float GainOf(const Voice& voice);
    void ForgetFinished();
    /// Goes on playing the loops that from still plays, under the same voice ids.
    void TakeOverLoops(AudioBackend& from);

    std::map<int, Voice> voices_;
    int nextVoice_ = 1;
};

}  // namespace host
