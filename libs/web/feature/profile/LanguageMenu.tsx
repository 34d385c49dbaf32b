// The language switch in the corner of the sign-in and welcome screens.
import './profile.css';
import { isLocale, LOCALES, useLocale, useTranslation } from '@quorvanta/util';
import { SelectField } from '@quorvanta/design-system';
import { updateLocale } from '@quorvanta/feature/profile';

export function LanguageMenu() {
  const t = useTranslation();
  const locale = useLocale();
  return (
    <div className="qv-language-menu">
      <SelectField
        label={t.Login.language()}
        value={locale}
        options={LOCALES.map((value) => ({ value, label: t.Languages[value]() }))}
        onChange={(event) => {
          if (isLocale(event.target.value)) void updateLocale(event.target.value);
        }}
      />
    </div>
  );
}
