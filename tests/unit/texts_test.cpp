// Every text of the program is the code page 936 spelling of its readable form. The table below
// is a second, independently typed copy of texts.def: a text changed in one place only fails here.
#include "services/texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "cp936.h"

namespace zorvik::test {
namespace {

// One entry as typed here: its name, the program's bytes, their number in code page 936 and the
// readable UTF-8 spelling.
struct TypedText {
  const char* name;
  const char* text;
  std::size_t bytes;
  std::string utf8;
};
#define TYPED(name, bytes, utf8) \
  TypedText { #name, texts::name, bytes, utf8 }

// The home site is the build's setting, so its three entries follow it.
constexpr std::size_t SiteBytes = sizeof(ZORVIK_HOME_SITE) - 1;

const std::vector<TypedText>& typedTexts() {
  static const std::vector<TypedText> table = {
      TYPED(Empty, 0, ""),
      TYPED(FatalTitle, 4, "错误"),
      TYPED(FatalHeader, 11, "运行时出错!"),
      TYPED(FatalCodeLabel, 10, "错误代码："),
      TYPED(FatalMessageLabel, 10, "错误信息："),
      TYPED(LoadTemplatesFailed, 23, "载入窗口模板数据段出错!"),
      TYPED(LoadStartWindowFailed, 16, "载入启动窗口失败"),
      TYPED(AllocFailedFormat, 21, "分配 %d 字节内存失败!"),
      TYPED(StackError, 25, "调用DLL命令后发现堆栈错误"),
      TYPED(BindFailedFormat, 45, "无法找到指定DLL库文件“%s”中的输出命令“%s”"),
      TYPED(ViewMissing, 34, "指定窗口或窗口组件不存在或尚未载入"),
      TYPED(HomeSite, SiteBytes, ZORVIK_HOME_SITE),
      TYPED(HomeSiteUrl, 7 + SiteBytes, "http://" ZORVIK_HOME_SITE),
      TYPED(MainWindowTitle, 7 + SiteBytes, "Zorvik " ZORVIK_HOME_SITE),
      TYPED(TrayTip, 16, "Tamblo笑话客户端"),
      TYPED(MenuTray, 8, "托盘菜单"),
      TYPED(MenuSite, 8, "Tamblo网"),
      TYPED(MenuSeparator, 1, "-"),
      TYPED(MenuShow, 4, "显示"),
      TYPED(MenuHide, 4, "隐藏"),
      TYPED(MenuExit, 4, "退出"),
      TYPED(BrowserBoxName, 13, "超文本浏览框1"),
      // The two user agents byte for byte: the browser control is handed exactly these.
      TYPED(MobileUserAgent, 135,
            "Mozilla/5.0 (Linux; U; Android 2.2; en-us; Nexus One Build/FRF91) AppleWebKit/533.1 "
            "(KHTML, like Gecko) Version/4.0 Mobile Safari/533.1"),
      TYPED(FallbackUserAgent, 64,
            "Mozilla/5.0 (compatible; MSIE 9.0; Windows NT 5.1; Trident/5.0;)"),
      TYPED(UrlmonLibrary, 10, "urlmon.dll"),
      TYPED(UrlmonExport, 21, "UrlMkSetSessionOption"),
      TYPED(IeWindowTitle, 27, "Microsoft Internet Explorer"),
      TYPED(OpenVerb, 4, "open"),
      TYPED(ApplicationIcon, 12, "DEFAULT_ICON"),
      // The program's own page for a page that cannot be loaded.
      TYPED(LoadErrorTitle, 12, "无法打开网页"),
      TYPED(LoadErrorNoNetwork, 36, "没有网络连接。请检查网线或无线网络。"),
      TYPED(LoadErrorNameNotResolved, 44, "找不到网站的服务器：网址中的主机名无法解析。"),
      TYPED(LoadErrorRefused, 24, "网站的服务器拒绝了连接。"),
      TYPED(LoadErrorTimedOut, 22, "连接网站的服务器超时。"),
      TYPED(LoadErrorTls, 94,
            "无法建立安全连接：网站的证书不可信，或连接已被他人篡改。"
            "为保护您的安全，本程序不会打开此网页。"),
      TYPED(LoadErrorOther, 14, "网页无法载入。"),
      TYPED(LoadErrorAddressLabel, 6, "网址："),
      TYPED(LoadErrorRetry, 4, "重试"),
      TYPED(LoadErrorAutoRetry, 34, "网络恢复后，本程序会自动重新载入。"),
      // The page the web view shows when its web process keeps ending.
      TYPED(WebProcessEndedTitle, 14, "页面已停止运行"),
      TYPED(WebProcessEnded, 100,
            "显示此页面的进程多次意外结束，已不再自动重新载入。请在页面上点右键选择“重新载入”，"
            "或重新启动程序。"),
  };
  return table;
}
#undef TYPED

// The names texts.def itself lists, in its order.
const std::vector<std::string>& definedNames() {
  static const std::vector<std::string> names = {
#define ZTEXT(name, literal) #name,
#include "services/texts.def"
#undef ZTEXT
  };
  return names;
}

bool typed(const std::string& name) {
  const auto& table = typedTexts();
  return std::any_of(table.begin(), table.end(),
                     [&](const TypedText& t) { return t.name == name; });
}

TEST(Texts, EveryEntryOfTextsDefIsTypedOnceInTheTable) {
  for (const std::string& name : definedNames()) {
    EXPECT_TRUE(typed(name)) << "texts.def has " << name << ", the table in "
                             << "tests/unit/texts_test.cpp has no row for it: add TYPED(" << name
                             << ", <its length in code page 936>, \"<its text, typed again>\")";
  }
  std::vector<std::string> names;
  for (const TypedText& t : typedTexts()) names.push_back(t.name);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end())
      << "a name has two rows in the table";
  EXPECT_EQ(typedTexts().size(), definedNames().size())
      << "the table and texts.def must list the same entries";
}

TEST(Texts, AreTheCodePage936BytesOfTheirTypedSpelling) {
  for (const TypedText& t : typedTexts()) {
    SCOPED_TRACE(t.name);
    EXPECT_EQ(std::string(t.text), toCp936(t.utf8)) << t.utf8;
    EXPECT_EQ(std::strlen(t.text), t.bytes);
  }
}

}  // namespace
}  // namespace zorvik::test
