// The desktop string table, in number order.
#include "resources/desktop/desktop.h"

#include "framework/messagetexts.h"
#include "framework/outsidefile.h"

namespace vm::res {
namespace {

constexpr StringEntry kOwn[] = {
    {128, "Velmor 5\n\nVelmor 5\nVelmor 5 Files (*.vif)\n.vif\nVelmor5.Document\nVelmor5.Document"},
    {129, "此型钥匙齿号无法微调"},        // fine adjustment not available for this key type
    {130, "是否要删除所有所有记录吗？"},  // delete all records?
    {131, "删除所有记录"},                // delete all records
    {132, "客户"},                        // customer
    {133, "已删除"},                      // deleted
    {134, "A 面"}, // side A
    {135, "B 面"}, // side B
    {136, "AB 面"}, // sides A and B
    {137, "A/B两边相同"}, // both sides alike
    {138, "A/B两边边不同"}, // both sides different
    {139, "你要改变其他的数据吗"}, // change the other data?
    {140, "自动输入"}, // automatic input
    {141, "输入齿间的距离(齿距).\n其他的数据会自动产生"}, // enter the cut spacing; the rest is generated
    {142, "齿寛"}, // cut width
    {143, "齿数"}, // cuts
    {144, "定位位置自动改变"}, // the stop position was changed automatically
    {145, "定位位置改变"}, // stop position changed
    {148, "输入密码"},                    // enter password
    {149, "密码"},                        // password
    {150, "密码不正确"},                  // password not correct
    {151, "密码错误"},                    // password error
    {152, "输入钥匙档案名称"},            // enter key file name
    {153, "编辑"}, // edit
    {154, "产生新钥匙档案"}, // create a new key file
    {155, "输入新资料夹名称"},            // enter new folder name
    {156, "资料夹尚有档案,删除资料夹内的档案后 再试一次"},  // folder not empty
    {157, "你选了 串列口为"},             // the selected serial port is
    {158, "正确吗?"},                     // is it right?
    {159, "串列口设定确认"},              // serial port confirmation
    {160, "Select correct COM port at Menu."},
    {162, "钥匙型号"},                    // type
    {163, "钥匙齿数"},                    // cuts
    {164, "定位方式"},                    // alignment
    {165, "深度数"},                      // depths
    {166, "点火锁"},                      // ignition
    {167, "门锁"},                        // door
    {168, "后箱锁"},                      // trunk
    {169, "备注"},                        // note
    {176, "钥匙肩"},                      // shoulder
    {177, "钥匙头尖部"},                  // tip
    {178, "取消"},                        // cancel
    {179, "关闭"},                        // close
    {180, "钥匙宽度尚未输入"}, // the key width has not been entered
    {181, "请输入钥匙深度公差.\r\n其余的齿深会自动填入"}, // enter the depth step; the rest is filled in
    {182, "厚度不可违 0"}, // the thickness may not be 0
    {183, "将钥匙固定在下夹具"}, // clamp the key in the bottom clamp
    {184, "将钥匙如下图示固定"}, // clamp the key as shown
    {185, " 即将删除.\n你确定吗?"},       // will be deleted, are you sure?
    {191, "车牌号码"},                    // licence plate
    {192, "电话"},                        // phone
    {193, "齿号"},                        // key code
    {194, "车牌号或是车身号"},            // plate or vehicle identification number
    {195, "描述或备注"},                  // memo
    {196, " 即将删除.\n你确定吗?"},       // will be deleted, are you sure?
    {197, "删除"},                        // delete
    {198, "客户"},                        // customer
    {199, "输入"}, // input
    {200, "密码不正确"}, // password incorrect
    {201, "密码错误"}, // password error
    {202, "名称不可为空白"}, // the name may not be empty
    {203, "无法找到档案"}, // file not found
    {204, "当前刀具直径太大无法切削此齿号\n请确定齿号是否正确或是置换小直径刀具"}, // cutter too large for this bitting
    {205, "车款名称"},                    // car model
    {206, " 即将判读\n请将原钥匙如下图固定.\n唯有立銑钥匙的定位点可以改变"}, // will be decoded; hold the key as shown
    {207, "https://www.velmor.example/"},
    {210, "判读即将开始.\n将钥匙如下图固定"}, // decoding starts; clamp the key as shown
    {211, "判读即将开始.\n将钥匙固定于下夹具位置"}, // decoding starts; clamp the key in the bottom clamp
    {212, "准备福特钥匙生产中.\n请稍等"}, // preparing Ford key cutting, please wait
    {213, "程序正在启动, 请稍候..."}, // starting, please wait
    {214, "原钥匙判读为"},                // the source key was read as
    {215, "请等待齿号判读"},              // waiting for the decoded bitting
    {216, "你要开始更新SD记忆卡数据吗"},
    {217, "SD记忆卡数据更新完成"},
    {218, "SD记忆卡数据更新已经取消"},
    {219, "开始更新"},
    {220, "停止更新"},
    {221, "你现在要更新PDA吗?"},
    {222, "PDA更新完成"},
    {223, "PDA更新已取消"},
    {224, "开始更新"},
    {225, "停止更新"},
    {226, "删除旧档案及资料夹"},
    {227, "删除中..."},
    {228, "已删除."},
    {229, "删除中 清除资料夹… 请稍等..."},
    {230, "更新中..."},
    {231, "现在将PDA 透过连接线连接到电脑\n\nPDA就绪时 按 “OK“键\n\n“小心“  通讯未就绪时 软件将无法操作一直到通讯就绪"},
    {232, "完成"},
    {233, "取消"},
    {234, "这数值对装置操作很重要\n你要储存吗"}, // these values matter to the machine; save them?
    {235, "已取消对便携装置的安装"},
    {238, "软件更新成功"},
    {239, "- SD记忆卡更新数据存在!!!"},
    {240, "- 便携装置更新数据存在!!!"},
    {241, "这将会清除SD记忆卡内的数据\n你要继续吗？"},
    {242, "尚未安装“ActiveSync”点击下面按键以 安装软件到便携式装置\n像是 PDA,智能手机等"},
    {243, "还没安装“Windows Mobile Device Center”"},
    {246, "你要输入加密的数据吗?\n\n“注意“ 机器版本低于5.5版不支援此功能"}, // write encrypted data? not below machine version 5.5
    {247, "输入密码"},                    // enter the key code
    {248, "所输入密码无效"},              // the entered code is not valid
    {249, "cn"},                          // this build's language code
    {251, "No installation directory is found in mobile device.\nTry again."},
    {252, "Remove the picture?"},
    {253, "从钥匙头尖部定位时, 第1齿离尖部最远.\n请由大到小输入各齿的位置."}, // from the tip, cut 1 lies farthest from it: enter the positions from the largest down
    {254, "从钥匙肩定位时, 第1齿离钥匙肩最近.\n请由小到大输入各齿的位置."}, // from the shoulder, cut 1 lies nearest it: enter the positions from the smallest up
    {260, "SD记忆卡更新数据的签名无效。\n没有改变任何记忆卡。"}, // the SD-card package's signature is not good; no card changed
    {261, "%1 的空间不足：需要 %2 KB，只有 %3 KB 可用。\n记忆卡上的数据没有改变。"}, // not enough room on the card; unchanged
    {262, "%1 已被移除或更换，更新已停止。\n没有数据写入电脑的磁盘。"}, // card removed or replaced; stopped; nothing was written to the PC's disk
    {263, "无法写入 %1。\n记忆卡上原有的数据保持不变。"}, // cannot write; the card's data stay as they were
    {264, "更新数据中的 %1 已损坏，更新没有套用。"}, // the package is damaged at this entry; not applied
    {265, "失败"},                        // failed
    {266, "PDA的空间不足：需要 %1 KB，只有 %2 KB 可用。\nPDA上的数据没有改变。"}, // not enough room on the handheld; unchanged
    {267, "PDA已断开或已更换，更新已停止。\n没有数据写入电脑的磁盘。"}, // handheld gone or replaced; stopped; nothing on the PC's disk
    {268, "无法写入PDA上的 %1。\nPDA上原有的数据保持不变。"}, // cannot write on the handheld; its data stay as they were
    {269, "无法建立PDA上的捷径 %1。"},     // cannot make the shortcut on the handheld
    {270, "PDA更新数据的签名无效。\nPDA上的数据没有改变。"}, // the handheld package's signature is not good; unchanged
    {271, "%1 在删除旧档案时被移除。\n新数据已全部写入记忆卡，可能仍留有旧档案：请重新插入记忆卡并再次开始更新以删除它们。"}, // card removed while its old files were deleted: the new data are whole; old files may be left
    {272, "PDA在删除旧档案时已断开。\n新数据已全部写入PDA，可能仍留有旧档案：请重新连接PDA并再次开始更新以删除它们。"}, // handheld gone while its old files were deleted: the new data are whole; old files may be left
    {273, "%1 上的空间不足以在旧数据旁写入新数据：需要 %2 KB，只有 %3 KB 可用。\n要先清除整张记忆卡再写入吗？若写入失败，记忆卡将是空的。"}, // not room enough beside the old data: erase the card first? a failure then leaves it empty
    {274, "PDA上的空间不足以在旧安装旁写入新安装：需要 %1 KB，只有 %2 KB 可用。\n要先清除整个安装再写入吗？若写入失败，PDA上的安装将是空的。"}, // not room enough beside the old installation: empty it first? a failure then leaves it empty
    {281, "%1 在切换档案时无法写入或被移除：记忆卡上现在可能有部分旧数据和部分新数据。\n请重新插入记忆卡，确认可以写入，然后再次开始更新：这样会把记忆卡恢复完整。"}, // not writable or removed while switching: the card may hold part old, part new; run again
    {282, "新数据已全部写入 %1，但有 %2 个旧档案无法删除。\n请确认记忆卡可以写入，然后再次开始更新以删除它们。"}, // new data whole, old files could not be deleted; run again
    {283, "记忆卡已按您的同意在写入前清除：上面已经没有原来的数据。"}, // the card was erased before writing as agreed: none of its old data are left
    {284, "%1 的空间不足：需要建立 %2 个档案和资料夹，记忆卡上只能再建立 %3 个。\n记忆卡上的数据没有改变。"}, // not enough file entries on the card; unchanged
    {285, "PDA在切换档案时无法写入或已断开：PDA上现在可能有部分旧安装和部分新安装。\n请重新连接PDA，确认可以写入，然后再次开始更新：这样会把PDA恢复完整。"}, // handheld not writable or gone while switching: may be part old, part new; run again
    {286, "新安装已全部写入PDA，但有 %1 个旧档案无法删除。\n请确认PDA可以写入，然后再次开始更新以删除它们。"}, // new installation whole, old files could not be deleted; run again
    {287, "PDA上的安装已按您的同意在写入前清除：上面已经没有原来的档案。"}, // the installation was emptied before writing as agreed: none of its old files are left
    {57344, "Velmor 5"},
    {57345, "Ready"},
    {59137, "CAP"},
    {59138, "NUM"},
    {59139, "SCRL"},
    // Outside files refused.
    {msg::kNotAPlainFile.id, msg::kNotAPlainFile.text},
    {msg::kFileTooLarge.id, msg::kFileTooLarge.text},
    {msg::kFileNotRead.id, msg::kFileNotRead.text},
    {msg::kProfileKeptAside.id, msg::kProfileKeptAside.text},
    {msg::kRecoveryTooLarge.id, msg::kRecoveryTooLarge.text},
    {msg::kRecoveryNotAnArchive.id, msg::kRecoveryNotAnArchive.text},
    {msg::kRecoveryArchiveTooLarge.id, msg::kRecoveryArchiveTooLarge.text},
    {msg::kRecoveryDamaged.id, msg::kRecoveryDamaged.text},
    {msg::kSettingNotALength.id, msg::kSettingNotALength.text},
};

// With the libraries' messages at 3001 and on.
constexpr auto kStrings = msg::WithMessageTexts(kOwn);

} // namespace

std::span<const StringEntry> DesktopStrings() { return kStrings; }

} // namespace vm::res
