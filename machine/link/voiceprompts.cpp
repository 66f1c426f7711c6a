#include "machine/link/voiceprompts.h"

#include "machine/link/machinesettings.h"
#include "platform/programfolder.h"

#include <QFileInfo>
#include <QProcess>
#include <atomic>

namespace vm {
namespace {

// The system's sound player, started detached; where it is missing the
// prompt is simply not heard.
class SystemPlayer : public VoicePlayer {
public:
    void Play(const QString& wavePath) override
    {
        QProcess::startDetached(QStringLiteral("aplay"), {QStringLiteral("-q"), wavePath});
    }
};

std::atomic<VoicePlayer*> g_player{nullptr};

} // namespace

VoicePlayer& VoicePlayer::Current()
{
    static SystemPlayer system;
    VoicePlayer* p = g_player.load();
    return p ? *p : system;
}

VoicePlayer* VoicePlayer::Install(VoicePlayer* player) { return g_player.exchange(player); }

void PlayVoicePrompt(const QString& name)
{
    if (ReadSettingInt(setting::SoundOn, ReadSite::VoicePrompts) == 0 || name.isEmpty())
        return;
    // A caption is a name, never a path.
    if (name.contains(u'/') || name.contains(u'\\') || name == QStringLiteral(".."))
        return;
    const QString path = ProgramFile(QStringLiteral("sound/") + name + QStringLiteral(".wav"));
    if (QFileInfo(path).isFile())
        VoicePlayer::Current().Play(path);
}

} // namespace vm
