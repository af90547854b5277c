// The author's contact details, shown by the About box and opened by its links.
#pragma once

#include <string_view>

namespace contact {

inline constexpr std::string_view Email = "tobrin@example.com";
inline constexpr std::string_view MailSubject = "Hello,Tobrin!";
inline constexpr std::string_view MessagingAccount = "20261215";
inline constexpr std::string_view MessagingProfileHost = "im.example.com";
inline constexpr std::string_view WebSite = "Http://velmora.example";

}  // namespace contact
