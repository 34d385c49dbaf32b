// The message catalogue: one file per top-level section under ./sections, each holding the German
// and the English copy side by side. To add a section, create sections/<Name>.ts with
// `defineSection({ de: {...}, en: {...} })` and add it to the list below (keep it alphabetical).
// A key used in code but missing here, or missing in one language, fails the type check.
import type { Section, SectionTree } from './section';
import type { Locale } from './locale';
import { Alert } from './sections/Alert';
import { botLibrary } from './sections/botLibrary';
import { ChangeProfile } from './sections/ChangeProfile';
import { ConfirmEmail } from './sections/ConfirmEmail';
import { ConfirmMail } from './sections/ConfirmMail';
import { date } from './sections/date';
import { deepLinkingModule } from './sections/deepLinkingModule';
import { DeleteAccount } from './sections/DeleteAccount';
import { DeleteAccountConfirm } from './sections/DeleteAccountConfirm';
import { DesignSystem } from './sections/DesignSystem';
import { DesktopAppUpdate } from './sections/DesktopAppUpdate';
import { Devices } from './sections/Devices';
import { DevMenu } from './sections/DevMenu';
import { Email } from './sections/Email';
import { Fail } from './sections/Fail';
import { FatalCrash } from './sections/FatalCrash';
import { Language } from './sections/Language';
import { Languages } from './sections/Languages';
import { Login } from './sections/Login';
import { MissingConnection } from './sections/MissingConnection';
import { NotificationCenter } from './sections/NotificationCenter';
import { Notifications } from './sections/Notifications';
import { NotificationsRenderer } from './sections/NotificationsRenderer';
import { Password } from './sections/Password';
import { PasswordlessInfo } from './sections/PasswordlessInfo';
import { Profile } from './sections/Profile';
import { requestStoreRatingModule } from './sections/requestStoreRatingModule';
import { SetEmail } from './sections/SetEmail';
import { SetPassword } from './sections/SetPassword';
import { SplashAnimation } from './sections/SplashAnimation';
import { WebAutologin } from './sections/WebAutologin';
import { WebSeo } from './sections/WebSeo';

export const sections = {
  Alert,
  botLibrary,
  ChangeProfile,
  ConfirmEmail,
  ConfirmMail,
  date,
  deepLinkingModule,
  DeleteAccount,
  DeleteAccountConfirm,
  DesignSystem,
  DesktopAppUpdate,
  Devices,
  DevMenu,
  Email,
  Fail,
  FatalCrash,
  Language,
  Languages,
  Login,
  MissingConnection,
  NotificationCenter,
  Notifications,
  NotificationsRenderer,
  Password,
  PasswordlessInfo,
  Profile,
  requestStoreRatingModule,
  SetEmail,
  SetPassword,
  SplashAnimation,
  WebAutologin,
  WebSeo,
} satisfies Record<string, Section<SectionTree>>;

type Sections = typeof sections;
export type SectionName = keyof Sections;

/** The German copy: the reference for keys and parameter types. */
export type Catalogue = { readonly [S in SectionName]: Sections[S]['de'] };

export function catalogueSection(locale: Locale, name: SectionName): SectionTree {
  return sections[name][locale];
}
