// The language of the application and of the account's mails.
import { getTranslation, LOCALES, useLocale, useTranslation, type Locale } from '@quorvanta/util';
import { updateLocale } from '@quorvanta/feature/profile';
import { toast } from '@quorvanta/web-util';
import { ProfileScreen } from './parts';

export function LanguageSettings() {
  const t = useTranslation();
  const current = useLocale();
  function choose(locale: Locale) {
    updateLocale(locale).catch(() => toast.error(getTranslation().Language.error()));
  }
  return (
    <ProfileScreen title={t.Language.headline()}>
      <p id="qv-language-description">{t.Language.description()}</p>
      <div className="qv-choice-list" role="radiogroup" aria-describedby="qv-language-description">
        {LOCALES.map((locale) => (
          <label key={locale} className="qv-choice">
            <input type="radio" name="language" checked={locale === current} onChange={() => choose(locale)} />
            <span lang={locale}>{t.Languages[locale]()}</span>
          </label>
        ))}
      </div>
    </ProfileScreen>
  );
}
