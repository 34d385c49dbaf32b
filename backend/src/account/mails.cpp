/*
 * Builds account mails and code SMS. account_mail picks a kind's fixed text pair, chooses German
 * or English from the user's language, and derives the page link from the configured public base
 * address. It then substitutes name, code and link into the body. The code appears twice: as plain
 * text in the body and percent-encoded in the link's query. The templates are statics shared by
 * all calls, and only the filled copy is returned.
 */
#include "account/mails.hpp"

#include <boost/url/encode.hpp>
#include <boost/url/rfc/unreserved_chars.hpp>

namespace qv::account {

namespace {

// Holds one kind's subject and body in both languages. The views point at string literals, so they
// stay valid for the whole program.
struct Text {
    std::string_view subject_de, subject_en, body_de, body_en;
};

// "{name}", "{code}" and "{link}" are filled in.
const Text& text_of(AccountMail kind) {
    // Function-local statics are built once, on the first call, and are then returned by
    // reference.
    static const Text sign_in{
        "Dein Anmeldecode für Quorvanta", "Your Quorvanta sign-in code",
        "Hallo{name},\n\ndein Anmeldecode lautet: {code}\n\nOder melde dich direkt über diesen Link "
        "an:\n{link}\n\n"
        "Der Code gilt 15 Minuten. Wenn du dich nicht anmelden wolltest, kannst du diese E-Mail "
        "ignorieren.\n",
        "Hello{name},\n\nyour sign-in code is: {code}\n\nOr sign in directly with this link:\n{link}\n\n"
        "The code is valid for 15 minutes. If you did not try to sign in, you can ignore this e-mail.\n"};
    static const Text activation{
        "Bitte bestätige deine E-Mail-Adresse", "Please confirm your e-mail address",
        "Hallo{name},\n\nwillkommen bei Quorvanta! Bitte bestätige deine E-Mail-Adresse über diesen "
        "Link:\n{link}\n",
        "Hello{name},\n\nwelcome to Quorvanta! Please confirm your e-mail address with this link:\n{link}\n"};
    static const Text confirm_email{
        "Bitte bestätige deine neue E-Mail-Adresse", "Please confirm your new e-mail address",
        "Hallo{name},\n\nbitte bestätige deine neue E-Mail-Adresse für Quorvanta über diesen "
        "Link:\n{link}\n\n"
        "Wenn du die Änderung nicht angefordert hast, kannst du diese E-Mail ignorieren.\n",
        "Hello{name},\n\nplease confirm your new e-mail address for Quorvanta with this link:\n{link}\n\n"
        "If you did not ask for this change, you can ignore this e-mail.\n"};
    static const Text change_email{
        "Änderung deiner E-Mail-Adresse", "Change of your e-mail address",
        "Hallo{name},\n\nüber diesen Link kannst du eine neue E-Mail-Adresse für dein Quorvanta-Konto "
        "angeben:\n{link}\n\n"
        "Wenn du die Änderung nicht angefordert hast, kannst du diese E-Mail ignorieren.\n",
        "Hello{name},\n\nwith this link you can enter a new e-mail address for your Quorvanta "
        "account:\n{link}\n\n"
        "If you did not ask for this change, you can ignore this e-mail.\n"};
    static const Text set_password{
        "Passwort festlegen", "Set your password",
        "Hallo{name},\n\nüber diesen Link kannst du ein Passwort für dein Quorvanta-Konto "
        "festlegen:\n{link}\n",
        "Hello{name},\n\nwith this link you can set a password for your Quorvanta account:\n{link}\n"};
    static const Text reset_password{
        "Passwort zurücksetzen", "Reset your password",
        "Hallo{name},\n\nüber diesen Link kannst du ein neues Passwort für dein Quorvanta-Konto "
        "festlegen:\n{link}\n\n"
        "Wenn du das nicht angefordert hast, kannst du diese E-Mail ignorieren.\n",
        "Hello{name},\n\nwith this link you can choose a new password for your Quorvanta account:\n{link}\n\n"
        "If you did not ask for this, you can ignore this e-mail.\n"};
    static const Text delete_password{"Anmeldung ohne Passwort aktivieren", "Sign in without a password",
                                      "Hallo{name},\n\nüber diesen Link löschst du dein Passwort und meldest "
                                      "dich künftig mit einem Code per E-Mail an:\n{link}\n",
                                      "Hello{name},\n\nwith this link you delete your password and sign in "
                                      "with a code by e-mail from now on:\n{link}\n"};
    static const Text delete_account{
        "Konto löschen", "Delete your account",
        "Hallo{name},\n\nüber diesen Link bestätigst du die Löschung deines Quorvanta-Kontos:\n{link}\n\n"
        "Wenn du das nicht angefordert hast, kannst du diese E-Mail ignorieren.\n",
        "Hello{name},\n\nwith this link you confirm the deletion of your Quorvanta account:\n{link}\n\n"
        "If you did not ask for this, you can ignore this e-mail.\n"};
    // Each enumerator returns its own text. The return after the switch covers values outside the
    // enum.
    switch (kind) {
        case AccountMail::sign_in:
            return sign_in;
        case AccountMail::activation:
            return activation;
        case AccountMail::confirm_email:
            return confirm_email;
        case AccountMail::change_email:
            return change_email;
        case AccountMail::set_password:
            return set_password;
        case AccountMail::reset_password:
            return reset_password;
        case AccountMail::delete_password:
            return delete_password;
        case AccountMail::delete_account:
            return delete_account;
    }
    return sign_in;
}

std::string encode(std::string_view value) {
    // Percent-encodes every byte outside the unreserved set (letters, digits, '-', '.', '_', '~').
    // For example, '@' and '+' in an address become %40 and %2B, so they cannot break the query.
    return boost::urls::encode(value, boost::urls::unreserved_chars);
}

// The path of the web application's page that takes this link, and its extra query.
std::string link_of(const Config& config, AccountMail kind, const auth::User& user, std::string_view code,
                    std::string_view lang) {
    std::string base = config.public_base_url;
    while (!base.empty() && base.back() == '/') base.pop_back();
    const auto with_code = "?code=" + encode(code);
    const auto l = std::string(lang);
    // sign_in also carries the encoded address in the query. activation and confirm_email share
    // one page. set_password differs from reset_password only by "&set=true".
    switch (kind) {
        case AccountMail::sign_in:
            return base + "/login/confirm/" + l + with_code + "&email=" + encode(user.email);
        case AccountMail::activation:
        case AccountMail::confirm_email:
            return base + "/email/confirm/" + l + with_code;
        case AccountMail::change_email:
            return base + "/email/change/confirm/" + l + with_code;
        case AccountMail::set_password:
            return base + "/password/confirm/" + l + with_code + "&set=true";
        case AccountMail::reset_password:
            return base + "/password/confirm/" + l + with_code;
        case AccountMail::delete_password:
            return base + "/password/delete/confirm/" + l + with_code;
        case AccountMail::delete_account:
            return base + "/account/delete/confirm/" + l + with_code;
    }
    // Reached only for values outside the enum, and yields the bare base address.
    return base;
}

std::string fill(std::string_view templ, std::string_view name, std::string_view code,
                 std::string_view link) {
    std::string out(templ);
    auto replace = [&](std::string_view key, std::string_view value) {
        // The search resumes after the inserted value, so a value that itself contains the key is
        // not expanded again and the loop ends.
        for (auto pos = out.find(key); pos != std::string::npos; pos = out.find(key, pos + value.size()))
            out.replace(pos, key.size(), value);
    };
    // An empty name removes the placeholder, so "Hello{name}," gives "Hello,". A forename gives
    // "Hello" followed by a space and the name.
    replace("{name}", name.empty() ? std::string() : " " + std::string(name));
    replace("{code}", code);
    replace("{link}", link);
    return out;
}

}  // namespace

outbox::Mail account_mail(const Config& config, AccountMail kind, const auth::User& user, std::string_view to,
                          std::string_view code) {
    // Any language other than "en", including an empty one, gets the German text and a "de" link.
    const bool english = user.language == "en";
    const auto& text = text_of(kind);
    const auto link = link_of(config, kind, user, code, english ? "en" : "de");
    // The recipient comes from the caller and not from user.email, so a confirmation can go to a
    // new address.
    return {std::string(to), std::string(english ? text.subject_en : text.subject_de),
            fill(english ? text.body_en : text.body_de, user.forename, code, link)};
}

outbox::Sms sms_code_message(const auth::User& user, std::string_view number, std::string_view code,
                             std::string_view app_hash) {
    // The SMS text is only a short prefix and the code, in the same language rule as the mails.
    std::string text = user.language == "en" ? "Your Quorvanta code: " : "Dein Quorvanta-Code: ";
    text += code;
    // The app hash follows after a blank line and is left out when empty.
    if (!app_hash.empty()) text += "\n\n" + std::string(app_hash);
    return {std::string(number), text};
}

}  // namespace qv::account
