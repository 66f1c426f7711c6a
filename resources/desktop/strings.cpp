// The desktop string table, in number order.
#include "resources/desktop/desktop.h"

namespace vm::res {
namespace {

constexpr StringEntry kStrings[] = {
    {129, "此型钥匙齿号无法微调"},        // fine adjustment not available for this key type
    {148, "输入密码"},                    // enter password
    {149, "密码"},                        // password
    {150, "密码不正确"},                  // password not correct
    {151, "密码错误"},                    // password error
    {152, "输入钥匙档案名称"},            // enter key file name
    {155, "输入新资料夹名称"},            // enter new folder name
    {156, "资料夹尚有档案,删除资料夹内的档案后 再试一次"},  // folder not empty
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
    {185, " 即将删除.\n你确定吗?"},       // will be deleted, are you sure?
    {199, "输入"}, // input
    {214, "原钥匙判读为"},                // the source key was read as
    {215, "请等待齿号判读"},              // waiting for the decoded bitting
    {247, "输入密码"},                    // enter the key code
    {248, "所输入密码无效"},              // the entered code is not valid
    {57344, "Velmor 5"},
};

} // namespace

std::span<const StringEntry> DesktopStrings() { return kStrings; }

} // namespace vm::res
