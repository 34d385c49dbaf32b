// Who is behind the product: its social media profiles and the legal pages, each opened outside.
import { ContentDialog } from '@quorvanta/design-system';
import { useTranslation } from '@quorvanta/util';
import { openExternalLink } from '@quorvanta/web-util';
import { SOCIAL_LINKS } from './links';

export function AboutDialog() {
  const t = useTranslation().About;
  const legal: [string, string][] = [
    [t.imprint(), t.imprintUrl()],
    [t.conditions(), t.conditionsUrl()],
    [t.privacy(), t.privacyUrl()],
    [t.cookiePolicy(), t.cookiePolicyUrl()],
  ];
  const menu = (title: string, entries: readonly (readonly [string, string])[]) => (
    <section className="qv-about__menu" aria-label={title}>
      <h3>{title}</h3>
      <ul>
        {entries.map(([label, address]) => (
          <li key={label}>
            <button type="button" className="qv-popup-menu__item" onClick={() => void openExternalLink(address)}>
              {label} ↗
            </button>
          </li>
        ))}
      </ul>
    </section>
  );
  return (
    <ContentDialog title={t.title()} titleStyle="brand" autoFocus>
      {menu(t.social(), SOCIAL_LINKS)}
      {menu(t.legal(), legal)}
    </ContentDialog>
  );
}
